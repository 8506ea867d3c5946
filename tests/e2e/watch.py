#!/usr/bin/env python3
"""Writes down what the window manager shows of the windows titled TITLE.

    watch.py <title> <log file>

From the moment it starts until it is stopped, one line is added to the log
whenever a managed window of that title changes: its id, whether it is
viewable, its WM_STATE (Normal, Iconic), the names in its _NET_WM_STATE, the
top-left corner of its frame and its size, e.g.

    0x200010 viewable Normal _NET_WM_STATE_SKIP_TASKBAR 240,135 399x397

A window that lives a few seconds (the splash) is seen however slowly the
checks that come after run: they read this log instead of the desktop.
"""
import ctypes
import ctypes.util
import sys
import time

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
x11.XGetAtomName.restype = ctypes.c_void_p
x11.XGetAtomName.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
x11.XTranslateCoordinates.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


# Windows go away between one request and the next: that is no failure here.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
x11.XSetErrorHandler(ERROR_HANDLER)
IS_VIEWABLE = 2


def prop(display, window, atom, item_size):
    kind = ctypes.c_ulong()
    fmt = ctypes.c_int()
    count = ctypes.c_ulong()
    after = ctypes.c_ulong()
    data = ctypes.c_void_p()
    if x11.XGetWindowProperty(display, window, atom, 0, 1024, 0, 0, ctypes.byref(kind), ctypes.byref(fmt),
                              ctypes.byref(count), ctypes.byref(after), ctypes.byref(data)) != 0 or not data:
        return None
    try:
        if item_size == 1:
            return ctypes.string_at(data, count.value)
        return list((ctypes.c_ulong * count.value).from_address(data.value))
    finally:
        x11.XFree(data)


def main():
    title = sys.argv[1].encode()
    log = open(sys.argv[2], "a", buffering=1)
    display = x11.XOpenDisplay(None)
    if not display:
        print("watch.py: no X display", file=sys.stderr)
        return 1
    root = x11.XDefaultRootWindow(display)
    atom = {n: x11.XInternAtom(display, n.encode(), 0)
            for n in ("_NET_CLIENT_LIST", "_NET_WM_NAME", "WM_STATE", "_NET_WM_STATE")}
    names = {}

    def name(a):
        if a not in names:
            p = x11.XGetAtomName(display, a)
            names[a] = ctypes.string_at(p).decode() if p else str(a)
            if p:
                x11.XFree(p)
        return names[a]

    last = {}
    while True:
        for window in prop(display, root, atom["_NET_CLIENT_LIST"], 4) or []:
            if prop(display, window, atom["_NET_WM_NAME"], 1) != title:
                continue
            attributes = WindowAttributes()
            if not x11.XGetWindowAttributes(display, window, ctypes.byref(attributes)):
                continue
            # The frame's corner: the window's place on the desktop less its
            # place within its parent (the frame), as xwininfo gives both.
            ax, ay, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
            x11.XTranslateCoordinates(display, window, root, 0, 0, ctypes.byref(ax), ctypes.byref(ay),
                                      ctypes.byref(child))
            wm_state = prop(display, window, atom["WM_STATE"], 4)
            net_state = prop(display, window, atom["_NET_WM_STATE"], 4) or []
            line = "%#x %s %s %s %d,%d %dx%d" % (
                window, "viewable" if attributes.map_state == IS_VIEWABLE else "unviewable",
                {1: "Normal", 3: "Iconic"}.get(wm_state[0], "Withdrawn") if wm_state else "Withdrawn",
                ",".join(sorted(name(a) for a in net_state)) or "-",
                ax.value - attributes.x - attributes.border_width, ay.value - attributes.y - attributes.border_width,
                attributes.width, attributes.height)
            if last.get(window) != line:
                last[window] = line
                log.write(line + "\n")
        time.sleep(0.01)


if __name__ == "__main__":
    sys.exit(main())
