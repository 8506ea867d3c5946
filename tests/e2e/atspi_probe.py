#!/usr/bin/python3
"""The real program as a screen reader meets it: the AT-SPI tree and events
read with pyatspi over the accessibility bus, the keys typed into the X
server with xdotool. Checks that the program's windows are exactly its
screens and boxes at each step, the roles and names of the gate, the hall,
the gallery with a text open and the picture menu, that no event from the
pass word field carries a typed character, and that nothing hidden keeps the
focus after a text panel closes. Prints ok:/FAIL: lines; exits 1 on a
failure. It speaks the run's language (E2E_LANGUAGE): every caption and name
it looks for is the program's own word for it (words.py)."""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from verdicts import check, exit_code, fail, ok
from words import say


# Every event of interest, as it arrives.
events = []


def on_event(event):
    try:
        events.append((event.type, event.source, event.any_data))
    except Exception:  # an object gone while its event was on the way
        pass


pyatspi.Registry.registerEventListener(
    on_event, "object:text-changed", "object:state-changed", "focus:", "object:property-change")


def pump(block=False):
    context = GLib.MainContext.default()
    if block:
        # Wakes at the next event, or after a short while to look again.
        GLib.timeout_add(100, lambda: False)
        context.iteration(True)
    while context.pending():
        context.iteration(False)


def wait_for(condition, what, timeout=30):
    """Waits for events until condition() holds; its value, or None."""
    deadline = time.monotonic() + timeout
    while True:
        pump()
        try:
            value = condition()
        except Exception:  # a stale object while the tree changes
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            fail("timed out waiting for " + what)
            return None
        pump(block=True)


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)


def typed(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)


def activate(title):
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                         capture_output=True, text=True).stdout.split()
    if ids:
        subprocess.run(["xdotool", "windowactivate", "--sync", ids[0]], check=False)


def where_keys_go():
    """Which window the X server gives keys to, and which one the window
    manager calls active, by their titles."""
    def title(*how):
        found = subprocess.run(["xdotool", *how, "getwindowname"], capture_output=True, text=True)
        return found.stdout.strip() or "none"
    return "keys go to %r, the active window is %r" % (title("getwindowfocus"), title("getactivewindow"))


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def has(node, state):
    return node.getState().contains(state)


def find(root, role, name=None, showing=True):
    for node in walk(root):
        if node.getRole() == role and (name is None or node.name == name) \
                and (not showing or has(node, pyatspi.STATE_SHOWING)):
            return node
    return None


def same(a, b):
    return a is not None and b is not None and a.path == b.path


def relation_targets(node, kind):
    targets = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == kind:
            targets += [relation.getTarget(i) for i in range(relation.getNTargets())]
    return targets


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Quib":
            return app
    return None


def top_levels(app):
    """The program's top-level objects, as (role, name, showing)."""
    out = []
    for i in range(app.childCount):
        node = app.getChildAtIndex(i)
        if node is not None:
            out.append((node.getRoleName(), node.name, has(node, pyatspi.STATE_SHOWING)))
    return out


def check_windows(app, where, visible):
    """The program's top-level objects are its screens and boxes: each a
    frame, a dialog or an alert with a name, and those showing exactly the
    windows on the desktop, `visible` by caption (a screen once shown stays
    in the tree, hidden)."""
    want = sorted(visible)

    def fits(levels):
        return levels is not None and sorted(n for _, n, shown in levels if shown) == want \
            and all(r in ("frame", "dialog", "alert") and n for r, n, _ in levels)

    levels = None
    deadline = time.monotonic() + 5
    while True:
        pump()
        try:
            levels = top_levels(app)
        except Exception:  # a window gone while it was read
            levels = None
        if fits(levels) or time.monotonic() > deadline:
            break
        pump(block=True)
    check(fits(levels), "%s: the program's windows are %s, and only those show (%s)" % (where, want, levels))


def screen(app, role, caption):
    return wait_for(lambda: find(app, role, caption), "the screen %r" % caption)


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "Toggle"):
            action.doAction(i)
            return
    action.doAction(0)


def focused_not_showing(app):
    return [n for n in walk(app) if has(n, pyatspi.STATE_FOCUSED) and not has(n, pyatspi.STATE_SHOWING)]


def main():
    app = wait_for(find_app, "the program on the accessibility bus", timeout=30)
    if app is None:
        return 1
    # Every question goes to the program: states and children as they are now.
    app.set_cache_mask(pyatspi.Atspi.Cache.NONE)

    # The splash, named for a listener (its caption is never seen), and its
    # picture, named after the program (they stay in the tree, hidden, once
    # the gate has taken over).
    splash = wait_for(lambda: find(app, pyatspi.ROLE_FRAME, say("Form1", "Заставка Quib"), showing=False),
                      "the splash frame")
    if splash:
        image = find(splash, pyatspi.ROLE_IMAGE, showing=False)
        check(image is not None and image.name == "Quib", "the splash picture is an image named Quib")

    # The gate: a dialog named by its caption; the prompt is the field's
    # label and the hint its description.
    gate_title = say("Form2", "Проходная...")
    gate = screen(app, pyatspi.ROLE_DIALOG, gate_title)
    if gate is None:
        return 1
    prompt_text = say("Form2", "Введи секретный пароль...")
    hint = say("Form2", "И не смотри на меня так! ").strip()
    prompt = find(gate, pyatspi.ROLE_LABEL, prompt_text)
    field = find(gate, pyatspi.ROLE_PASSWORD_TEXT)
    check(prompt is not None, "the gate's prompt is a label")
    if field is None:
        fail("the gate has no pass word field")
        return 1
    check(field.name == prompt_text, "the field is named by the prompt (%r)" % field.name)
    check(field.description == hint, "the hint describes the field (%r)" % field.description)
    check(any(same(t, prompt) for t in relation_targets(field, pyatspi.RELATION_LABELLED_BY)),
          "the field is labelled by the prompt")
    check(any(same(t, field) for t in relation_targets(prompt, pyatspi.RELATION_LABEL_FOR)) if prompt else False,
          "the prompt is the field's label")
    for caption in (say("Form2", "Ok"), say("Form2", "Cancel")):
        check(find(gate, pyatspi.ROLE_PUSH_BUTTON, caption) is not None, "the gate's button %s" % caption)
    check_windows(app, "at the gate", [gate_title])

    # A wrong word: the greeting box (or, without a sound server, the box
    # that says so) beside the gate, captioned with the program's title.
    wait_for(lambda: has(field, pyatspi.STATE_FOCUSED), "the focus in the gate's field")
    activate(gate_title)
    text = field.queryText()
    typed("wrong")
    wait_for(lambda: text.characterCount == 5, "the wrong word in the field")
    key("Return")
    check_windows(app, "a box over the gate", [gate_title, "Quib"])
    # Its OK pressed through the bus: a key could reach the disabled gate
    # before the window manager has given the box the focus.
    box = wait_for(lambda: find(app, pyatspi.ROLE_ALERT, "Quib"), "the box")
    ok_button = find(box, pyatspi.ROLE_PUSH_BUTTON) if box else None
    if ok_button is None:
        return 1
    press(ok_button)
    check_windows(app, "the box dismissed", [gate_title])
    wait_for(lambda: has(field, pyatspi.STATE_FOCUSED), "the focus back in the gate's field")
    activate(gate_title)
    key("ctrl+a", "BackSpace")
    wait_for(lambda: text.characterCount == 0, "the field emptied")

    # Typing: every report of the field tells how many, never what.
    wait_for(lambda: has(field, pyatspi.STATE_FOCUSED), "the focus in the gate's field")
    activate(gate_title)
    del events[:]
    word = os.environ["SHIPPED_WORD"]  # set by lib.sh
    typed(word + "x")
    key("BackSpace")
    if not wait_for(lambda: text.characterCount == len(word)
                    and sum(1 for e in events if e[0].startswith("object:text-changed:delete")) >= 1,
                    "the typed word in the field"):
        print("  (%s; the field holds %d characters; %d events came since the typing began)"
              % (where_keys_go(), text.characterCount, len(events)), file=sys.stderr)
    changes = [e for e in events if e[0].startswith("object:text-changed")]
    from_field = [e for e in changes if same(e[1], field)]
    check(len(from_field) >= len(word) + 2, "every key in the field was reported (%d reports)" % len(from_field))
    leaked = [e[2] for e in events if same(e[1], field) and isinstance(e[2], str) and e[2].strip("*")]
    check(not leaked, "no report from the field carries a typed character %s" % (leaked or ""))
    check(all(same(e[1], field) for e in changes), "no other object reported the typing")
    check(text.getText(0, -1) == "*" * len(word), "the field reads as masks (%r)" % text.getText(0, -1))
    check(all(text.getTextAtOffset(i, pyatspi.TEXT_BOUNDARY_WORD_START)[0].strip("*") == ""
              for i in range(len(word))), "words around any offset are masks")

    # The right word opens the hall, a dialog.
    key("Return")
    hall_title = say("Form3", "Прихожая...")
    hall = screen(app, pyatspi.ROLE_DIALOG, hall_title)
    if hall is None:
        return 1
    check_windows(app, "in the hall", [hall_title])
    forward_caption = say("Form3", "Вперёд!!!")
    forward = find(hall, pyatspi.ROLE_PUSH_BUTTON, forward_caption)
    check(forward is not None, "the hall's button %s" % forward_caption)
    unnamed = [n.getRoleName() for n in walk(hall) if has(n, pyatspi.STATE_SHOWING)
               and n.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_LABEL)
               and not n.name.strip()]
    check(not unnamed, "every control of the hall has a name %s" % (unnamed or ""))
    if forward is None:
        return 1
    press(forward)

    # The gallery: a frame, its menus named by their captions.
    gallery_title = say("Form4", "Галерея...")
    gallery = screen(app, pyatspi.ROLE_FRAME, gallery_title)
    if gallery is None:
        return 1
    check_windows(app, "in the gallery", [gallery_title])
    bar = find(gallery, pyatspi.ROLE_MENU_BAR)
    check(bar is not None and bar.name == gallery_title, "the gallery's menu bar is named after it")
    check(find(gallery, pyatspi.ROLE_LABEL, say("Form4", "Развлекись как следует!")) is not None,
          "the gallery's label")
    menus = {}
    for node in walk(bar) if bar else []:
        if node.getRole() in (pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_MENU_ITEM):
            menus.setdefault(node.name, node)
    for caption in [say("Form4", c) for c in ("Команды", "Картинки", "Тексты")] + ["?"]:
        check(caption in menus, "the menu %s" % caption)
    popups = [n for n in walk(bar) if n.getRole() == pyatspi.ROLE_POPUP_MENU] if bar else []
    check(popups and all(p.name for p in popups), "every popup menu has a name %s" % [p.name for p in popups])

    # Text 8 opens in its panel, named by its menu caption.
    title = say("Form4", "Как мир создавался")
    if title not in menus:
        return 1
    press(menus[title])
    panel = screen(gallery, pyatspi.ROLE_PANEL, title)
    if panel is None:
        return 1
    memo = find(panel, pyatspi.ROLE_TEXT, title)
    check(memo is not None, "the text is named by its title")
    check(find(panel, pyatspi.ROLE_SCROLL_BAR, title) is not None, "its scroll bar is named after it")
    done = say("Form4", "Прочитал...")
    button = find(panel, pyatspi.ROLE_PUSH_BUTTON, done)
    check(button is not None, "the panel's button %s" % done)
    if button is None:
        return 1

    # Tab from the gallery itself reaches the panel's button; Space closes
    # the panel; the focus is then on the gallery, and nothing hidden is
    # focused.
    activate(gallery_title)
    key("Tab")
    wait_for(lambda: has(button, pyatspi.STATE_FOCUSED), "the focus on the panel's button")
    key("space")
    wait_for(lambda: not has(panel, pyatspi.STATE_SHOWING) and has(gallery, pyatspi.STATE_FOCUSED),
             "the panel closed and the focus on the gallery")
    stranded = focused_not_showing(app)
    check(not stranded, "nothing hidden keeps the focus %s" % [n.name for n in stranded])
    # With text 7 open, Tab from the gallery reaches its memo.
    # (Its memo is named by the text's first line, its title, which is its
    # menu caption too.)
    advice = say("Form4", "Вредные советы")
    if advice not in menus:
        fail("no menu entry %s" % advice)
        return 1
    press(menus[advice])
    memo7 = screen(gallery, pyatspi.ROLE_TEXT, advice)
    key("Tab")
    if memo7:
        wait_for(lambda: has(memo7, pyatspi.STATE_FOCUSED), "the focus on text 7")
    check(not focused_not_showing(app), "still nothing hidden focused")

    # The picture menu: a dialog; the thumbnails named by what they show.
    cool = say("Form4", "Клевые картинки!")
    if cool not in menus:
        fail("no menu entry %s" % cool)
        return 1
    press(menus[cool])
    pictures_title = say("Form5", "Меню...")
    pictures = screen(app, pyatspi.ROLE_DIALOG, pictures_title)
    if pictures is None:
        return 1
    check_windows(app, "at the picture menu", [pictures_title])
    names = {say("Form5", "Картинка: " + what) for what in (
        "унитаз в кафельной кабинке", "фотоколлаж «Вот так мы отдыхали!»", "суровый Дед Мороз",
        "дорожные знаки", "Дед Мороз у ёлки", "скелеты на носу затонувшего корабля")}
    thumbs = {n.name for n in walk(pictures) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name in names}
    check(thumbs == names, "six thumbnails named after their pictures (%d)" % len(thumbs))
    check(find(pictures, pyatspi.ROLE_PUSH_BUTTON, say("Form5", "<---- Назад!!!")) is not None, "the back button")
    check(not focused_not_showing(app), "nothing hidden focused at the picture menu")

    # A viewer's picture is an image named after what it shows.
    first = find(pictures, pyatspi.ROLE_PUSH_BUTTON, say("Form5", "Картинка: унитаз в кафельной кабинке"))
    if first:
        press(first)
        # A viewer without a frame, and its picture, are named after what
        # it shows.
        toilet = say("Form6", "Унитаз в кафельной кабинке")
        viewer = screen(app, pyatspi.ROLE_FRAME, toilet)
        check_windows(app, "in a viewer", [toilet])
        if viewer:
            check(find(viewer, pyatspi.ROLE_IMAGE, toilet) is not None, "the viewer's picture is named after it")
    return exit_code()


if __name__ == "__main__":
    sys.exit(main())
