#!/usr/bin/python3
"""The tour walked by keyboard, as a blind user walks it, with Orca speaking:
keys typed into the X server with xdotool, Orca's speech read from its debug
log (ORCA_LOG). Each step presses its keys and then waits until Orca has
said what the step expects, in that order (anything else it says in
between is let be). After the walk: the program's first words name the
splash as a listener understands it, nothing heard is a designer's name for
a screen or control, and neither word typed at the gate is anywhere in
Orca's log. Prints ok:/FAIL: lines; exits 1 on a failure. It speaks the
run's language (E2E_LANGUAGE): every word it listens for is the program's
own (words.py); Orca's own words (roles, "notification") are its English."""

import os
import re
import subprocess
import sys
import time

from verdicts import exit_code, fail, ok
from words import say

HERE = os.path.dirname(os.path.abspath(__file__))
LOG = os.environ["ORCA_LOG"]
WORD = os.environ["SHIPPED_WORD"]  # set by lib.sh
# A wrong word that no text of Orca's or the program's contains.
WRONG = "xqzvk"
# Orca's words for a thing said: "SPEECH OUTPUT: 'what' {voice settings}".
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)? ?\{[^{}]*\}$")
# Orca taking an object for the one with the focus without a word: it does
# so when the program moved the focus while Orca was still busy with the key
# that moved it, and then says nothing of the object.
SILENT = re.compile(r"ORCA: Changing locusOfFocus from .* to \[([^|]*) \| (.*)\]\. Notify: False$")
# The designer's names, which a listener must never hear.
DESIGNER = re.compile(r"\b(Form|Panel|Memo|Button|BitBtn|Label|Image|Edit|Player)\d+\b|\bN\d+\b")
# The longest a step may wait for Orca: a loaded machine is slow to speak.
PATIENCE = 60


class Speech:
    """What Orca has said so far, read from its log as it grows."""

    def __init__(self, path):
        self.log = open(path, encoding="utf-8", errors="replace")
        self.partial = ""
        self.said = []
        self.heard = 0  # how much of it the walk has taken in
        self.before = 0  # where what the last step waited for began

    def read(self):
        chunk = self.log.read()
        if not chunk:
            return
        lines = (self.partial + chunk).split("\n")
        self.partial = lines.pop()
        for line in lines:
            # Written through a terminal, each line ends in a carriage return.
            line = line.rstrip("\r")
            match = SPOKEN.search(line)
            if match:
                self.said.append(match.group(1))
                continue
            match = SILENT.search(line)
            if match:
                self.said.append(Unsaid(match.group(2), match.group(1)))

    def since(self):
        return self.said[self.heard:]

    def expect(self, what, *sayings):
        """Waits until Orca has said each of the sayings, in order, since
        the last step; a saying is a string, compared without the spaces
        and full stops around it, or a compiled pattern."""
        deadline = time.monotonic() + PATIENCE
        while True:
            self.read()
            found = self._find(sayings)
            if found is not None:
                self.before, self.heard = found
                ok(what)
                return True
            if time.monotonic() > deadline:
                fail("%s: Orca did not say %s; it said %s" % (what, list(map(shown, sayings)), self.since()))
                # Past whatever was said, so the next step starts afresh.
                self.before = self.heard = len(self.said)
                return False
            time.sleep(0.05)

    def _find(self, sayings):
        """Where the first saying was said and where the last one ends."""
        at, first = self.heard, None
        for saying in sayings:
            while at < len(self.said) and not matches(saying, self.said[at]):
                at += 1
            if at == len(self.said):
                return None
            first = at if first is None else first
            at += 1
        return first, at


class Unsaid(str):
    """An object Orca took the focus to be on without saying it: its name,
    and its role."""

    def __new__(cls, name, role):
        unsaid = super().__new__(cls, name)
        unsaid.role = role
        return unsaid


class Focus:
    """The focus moved by a key onto an object, as Orca says it (its name,
    then its role, if given) or, when the program was quicker than Orca, as
    Orca silently takes it to be (the name it was given all the same)."""

    def __init__(self, name, role=None):
        self.name = name
        self.role = role

    def said(self):
        return self.name + (" " + self.role if self.role else "")


def spoken(sayings):
    return [s for s in sayings if not isinstance(s, Unsaid)]


def plain(text):
    return text.strip().rstrip(".").strip()


def matches(saying, said):
    if isinstance(saying, Focus):
        if isinstance(said, Unsaid):
            return plain(saying.name) == plain(said) and saying.role in (None, said.role)
        return plain(saying.said()) == plain(said)
    if isinstance(said, Unsaid):
        return False
    if isinstance(saying, re.Pattern):
        return saying.fullmatch(said.strip()) is not None
    return plain(saying) == plain(said)


def shown(saying):
    if isinstance(saying, Focus):
        return saying.said()
    return saying.pattern if isinstance(saying, re.Pattern) else saying


def title(n):
    """What a text is called to a listener: its first line, the one from
    the text file of the run's language (text 8 has none and goes by its
    menu caption; text 6 by its title in one alphabet)."""
    if n == 6:
        return say("Form4", "Единый Стандарт На Совкового Сисопа.")
    if n == 8:
        return say("Form4", "Как мир создавался")
    language = os.environ.get("E2E_LANGUAGE") or "ru"
    folder = os.path.join(HERE, "..", "..", "assets", "texts", "" if language == "ru" else language)
    with open(os.path.join(folder, "text%d.txt" % n), encoding="cp1251") as text:
        return text.readline().strip()


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "80", *names], check=True)


def typed(text):
    subprocess.run(["xdotool", "type", "--delay", "80", text], check=True)


def main():
    speech = Speech(LOG)
    t = say

    # Start-up: the splash is the program's first word, by a name a listener
    # understands (its caption, Form1, is never seen).
    splash = t("Form1", "Заставка Quib")
    speech.expect("the splash by its name", splash + " frame")
    said = spoken(speech.said)
    before_program = said.index("Screen reader on.") if "Screen reader on." in said else -1
    first = said[before_program + 1] if len(said) > before_program + 1 else ""
    if plain(first) == plain(splash + " frame"):
        ok("the program's first words: %r" % first)
    else:
        fail("the program's first words are %r, not the splash's name" % first)

    # The gate: a dialog, its field a password field labelled by the prompt,
    # the hint spoken after it.
    gate = t("Form2", "Проходная...")
    prompt = t("Form2", "Введи секретный пароль...")
    hint = t("Form2", "И не смотри на меня так! ")
    if not speech.expect("the gate, its field and hint", gate + " dialog", prompt + " password text", hint):
        return 1

    # A word typed and entered: Orca says a star for each letter (or fewer,
    # when letters come faster than it speaks), and nothing else, until what
    # the word leads to.
    def type_at_gate(word, what, leads_to, *then):
        start = speech.heard
        typed(word)
        key("Return")
        if not speech.expect(leads_to, *then):
            return
        while_typing = spoken(speech.said[start:speech.before])
        if all(re.fullmatch(r"\*+", s.strip()) for s in while_typing):
            ok("%s: only stars while typing (%d)" % (what, len(while_typing)))
        else:
            fail("%s: while typing Orca said %s" % (what, while_typing))

    greeting = t("Form2", "С Новым годом!!!")
    type_at_gate(WRONG, "a wrong word", "the greeting box with its text", "alert Quib", greeting, "OK push button")
    key("Return")
    speech.expect("back at the gate", gate + " dialog", re.compile(re.escape(prompt) + r" password text.*"))
    key("ctrl+a")
    speech.expect("the wrong word selected", re.compile(r".*\bselected"))
    key("BackSpace")
    speech.expect("the wrong word deleted", "Selection deleted")

    # The right word: the hall, its text, its button with the hint.
    hall = t("Form3", "Прихожая...")
    type_at_gate(WORD, "the password", "the hall and its text", hall + " dialog", re.compile(r".+ read only text\.?"))
    key("Tab")
    forward = t("Form3", "Вперёд!!!")
    speech.expect("the hall's button", Focus(forward, "push button"))
    key("Return")
    gallery = t("Form4", "Галерея...")
    if not speech.expect("the gallery", gallery + " frame"):
        return 1

    # The gallery's menus, every text by its menu caption; opening a text
    # says its title while the focus stays on the gallery.
    commands, pictures, texts, about_menu = t("Form4", "Команды"), t("Form4", "Картинки"), t("Form4", "Тексты"), "?"
    captions = [t("Form4", c) for c in (
        "Краткий словарь программера", "Как правильно мучить Windows95", "Windows95 и секс по телефону",
        "НАБЛЮДЕНИЕ ОПЫТНОГО ПОЛЬЗОВАТЕЛЯ.", "Диалог или \"Из-за чего спиваются SysOpы\"",
        "Единый Cтандаpт Hа Cовкового Cиcопа. ", "Вредные советы", "Как мир создавался")]

    def to_menu(*moves):
        key("alt")
        speech.expect("the menu bar", Focus(commands))
        for move, heard in moves:
            key(move)
            speech.expect("the menu %s" % heard, Focus(heard))

    # The focus moving into a panel would be said at once, before anything
    # the next key brings.
    moved = re.compile(r".*\b(panel|push button|read only text)\.?")

    def opened(title, what):
        if not speech.expect(what, gallery + " frame", "notification " + title):
            return
        said = speech.heard
        key("alt")
        speech.expect("the menu bar", Focus(commands))
        focus = [s for s in speech.said[said:speech.before]
                 if moved.fullmatch(s.strip()) or getattr(s, "role", None) in ("panel", "push button", "text")]
        if focus:
            fail("%s: the focus moved: %s" % (what, focus))
        else:
            ok("%s: the focus stayed on the gallery" % what)
        key("Escape")
        speech.expect("the menu bar left", gallery + " frame")

    to_menu(("Right", pictures), ("Right", texts), ("Down", captions[0]))
    for caption in captions[1:]:
        key("Down")
        speech.expect("the text %s in the menu" % caption.strip(), Focus(caption))
    key("Return")
    creation = title(8)
    opened(creation, "text 8 opened, its title said")
    to_menu(("Right", pictures), ("Right", texts), ("Down", captions[0]))
    key("Return")
    opened(title(1), "text 1 opened, its title said")
    # Chosen again while open (and covered by nothing), it is said again.
    to_menu(("Right", pictures), ("Right", texts), ("Down", captions[0]))
    for caption in captions[1:]:
        key("Down")
        speech.expect("the text %s in the menu" % caption.strip(), Focus(caption))
    key("Return")
    opened(creation, "text 8 chosen again, its title said again")

    # Help and About beside the gallery, each closed by its button.
    to_menu(("Left", about_menu), ("Down", t("Form4", "Помощь")))
    key("Return")
    speech.expect("the Help box and its text", t("Form13", "Help...") + " dialog", re.compile(r".+ read only text\.?"))
    key("Tab")
    speech.expect("the Help box's button", Focus(t("Form13", "Ну всё, начитался я помощ пойду лучше тексты почитаю"), "push button"))
    key("Return")
    speech.expect("back in the gallery", gallery + " frame")
    to_menu(("Left", about_menu), ("Down", t("Form4", "Помощь")), ("Down", t("Form4", "About")))
    key("Return")
    speech.expect("the About box", t("Form12", "About") + " dialog")
    key("Tab")
    speech.expect("the About box's button", Focus("Quib", "push button"))
    key("Return")
    speech.expect("back in the gallery", gallery + " frame")

    # The picture menu: every thumbnail by what it shows, then the back
    # button; one viewer, by its picture, and back.
    to_menu(("Right", pictures), ("Down", t("Form4", "Клевые картинки!")))
    key("Return")
    menu = t("Form5", "Меню...")
    thumbnails = [t("Form5", "Картинка: " + what) for what in (
        "унитаз в кафельной кабинке", "фотоколлаж «Вот так мы отдыхали!»", "суровый Дед Мороз",
        "дорожные знаки", "Дед Мороз у ёлки", "скелеты на носу затонувшего корабля")]
    speech.expect("the picture menu", menu + " dialog", thumbnails[0] + " push button")
    for thumbnail in thumbnails[1:]:
        key("Tab")
        speech.expect("the thumbnail " + thumbnail, Focus(thumbnail, "push button"))
    key("Tab")
    back = t("Form5", "<---- Назад!!!")
    speech.expect("the back button", Focus(back, "push button"))
    key("Tab")
    speech.expect("round to the first thumbnail", Focus(thumbnails[0], "push button"))
    key("Return")
    speech.expect("the viewer by its picture", t("Form6", "Унитаз в кафельной кабинке") + " frame",
                  t("Form6", "Ok") + " push button")
    key("Return")
    speech.expect("back at the picture menu", menu + " dialog")
    key("shift+Tab")
    speech.expect("the back button", Focus(back, "push button"))
    key("Return")
    speech.expect("back in the gallery", gallery + " frame")

    # Exit ends the program.
    to_menu(("Down", t("Form4", "Выход")))
    key("Return")

    speech.read()
    heard = [s for s in spoken(speech.said) if DESIGNER.search(s)]
    if heard:
        fail("a designer's name was heard: %s" % heard)
    else:
        ok("no designer's name among the %d things said" % len(spoken(speech.said)))
    with open(LOG, encoding="utf-8", errors="replace") as log:
        everything = log.read()
    leaked = [w for w in (WORD, WRONG) if w in everything]
    if leaked:
        fail("a word typed at the gate is in Orca's log: %s" % ["the password" if w == WORD else w for w in leaked])
    else:
        ok("neither word typed at the gate is anywhere in Orca's log")
    return exit_code()


if __name__ == "__main__":
    sys.exit(main())
