#!/usr/bin/env python3
"""Waits until the program, or the window manager, has handled everything
sent to it so far.

    settled.py <window id> [<program pid>]
    settled.py --window-manager

Sends the window manager's ping to one of the program's windows and waits for
the answer. The program answers from its event loop, in turn with the keys
and clicks that came before; pinging a few times over also lets the work
those events posted (a panel shown, a repaint) run first. Ends with 0 once
answered, or at once when the program has gone (nothing is left to wait
for); 1 when no answer came within 10 s.

With --window-manager, asks the window manager for the frame extents of a
window of its own, twice over, and waits for each answer: the window manager
answers from its event loop, so every request and timer it had due before
(a step of an animation among them) has been handled and sent to the X
server by then.
"""
import ctypes
import ctypes.util
import os
import sys
import time

ROUNDS = 3
TIMEOUT = 10.0

try:
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
except OSError:
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                    ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]

CLIENT_MESSAGE = 33
PROPERTY_NOTIFY = 28
STRUCTURE_NOTIFY_MASK = 1 << 17
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
SUBSTRUCTURE_REDIRECT_MASK = 1 << 20
PROPERTY_CHANGE_MASK = 1 << 22


class ClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class PropertyEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("atom", ctypes.c_ulong),
        ("time", ctypes.c_ulong),
        ("state", ctypes.c_int),
    ]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage), ("property", PropertyEvent),
                ("pad", ctypes.c_long * 24)]


# A window that has gone is no failure here: the program may have closed it.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
x11.XSetErrorHandler(ERROR_HANDLER)


def alive(pid):
    if pid is None:
        return True
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        pass
    # A process that has ended but is not yet reaped answers no more either.
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().split(") ")[-1][:1] != "Z"
    except OSError:
        return False


def window_manager_caught_up():
    display = x11.XOpenDisplay(None)
    if not display:
        print("settled.py: no X display", file=sys.stderr)
        return 1
    root = x11.XDefaultRootWindow(display)
    probe = x11.XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0)
    x11.XSelectInput(display, probe, PROPERTY_CHANGE_MASK)
    request = x11.XInternAtom(display, b"_NET_REQUEST_FRAME_EXTENTS", 0)
    extents = x11.XInternAtom(display, b"_NET_FRAME_EXTENTS", 0)
    deadline = time.monotonic() + TIMEOUT
    for _ in range(2):
        message = Event()
        message.client.type = CLIENT_MESSAGE
        message.client.window = probe
        message.client.message_type = request
        message.client.format = 32
        x11.XSendEvent(display, root, 0, SUBSTRUCTURE_NOTIFY_MASK | SUBSTRUCTURE_REDIRECT_MASK,
                       ctypes.byref(message))
        x11.XFlush(display)
        answered = False
        while not answered:
            while x11.XPending(display):
                event = Event()
                x11.XNextEvent(display, ctypes.byref(event))
                if event.type == PROPERTY_NOTIFY and event.property.window == probe \
                        and event.property.atom == extents:
                    answered = True
            if answered:
                break
            if time.monotonic() > deadline:
                print(f"settled.py: the window manager did not answer within {TIMEOUT:.0f} s", file=sys.stderr)
                x11.XCloseDisplay(display)
                return 1
            time.sleep(0.005)
    x11.XDestroyWindow(display, probe)
    x11.XCloseDisplay(display)
    return 0


def main():
    if sys.argv[1] == "--window-manager":
        return window_manager_caught_up()
    window = int(sys.argv[1], 0)
    pid = int(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2] else None
    display = x11.XOpenDisplay(None)
    if not display:
        print("settled.py: no X display", file=sys.stderr)
        return 1
    root = x11.XDefaultRootWindow(display)
    protocols = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    ping = x11.XInternAtom(display, b"_NET_WM_PING", 0)
    # The answer goes to the root window, to whoever listens there for
    # changes of its structure.
    x11.XSelectInput(display, root, STRUCTURE_NOTIFY_MASK)
    deadline = time.monotonic() + TIMEOUT
    for stamp in range(1, ROUNDS + 1):
        message = Event()
        message.client.type = CLIENT_MESSAGE
        message.client.window = window
        message.client.message_type = protocols
        message.client.format = 32
        message.client.data[0] = ping
        message.client.data[1] = 0x5E771ED0 + stamp
        message.client.data[2] = window
        x11.XSendEvent(display, window, 0, 0, ctypes.byref(message))
        x11.XFlush(display)
        answered = False
        while not answered:
            while x11.XPending(display):
                event = Event()
                x11.XNextEvent(display, ctypes.byref(event))
                c = event.client
                if (event.type == CLIENT_MESSAGE and c.message_type == protocols and c.data[0] == ping
                        and c.data[1] == 0x5E771ED0 + stamp):
                    answered = True
            if answered:
                break
            if not alive(pid):
                x11.XCloseDisplay(display)
                return 0
            if time.monotonic() > deadline:
                print(f"settled.py: window {window:#x} did not answer within {TIMEOUT:.0f} s", file=sys.stderr)
                x11.XCloseDisplay(display)
                return 1
            time.sleep(0.005)
    x11.XCloseDisplay(display)
    return 0


if __name__ == "__main__":
    sys.exit(main())
