#!/usr/bin/python3
"""The program's words in the language an end-to-end run speaks
(E2E_LANGUAGE, which every run states; unset, it is an error, not taken for
Russian, as lib.sh does too): the designer's Russian, as the code has
it, or its translation from translations/quib_<code>.ts, the file the
program's own translator is compiled from. So the runs know the English
titles and names from where the program gets them, and a word changed in Qt
Linguist needs no change here.

As a module: say(context, source). As a command: words.py CONTEXT SOURCE
[CONTEXT SOURCE...] prints each word on a line of its own. A source with no
finished translation is an error (exit 1): the run would look for a word the
program does not show."""

import os
import sys
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
RUSSIAN = "ru"
_catalogue = None


class NoLanguage(Exception):
    pass


def language():
    code = os.environ.get("E2E_LANGUAGE")
    if not code:
        raise NoLanguage("E2E_LANGUAGE is not set: the run states no language")
    return code


def _load(code):
    path = os.path.join(HERE, "..", "..", "translations", "quib_%s.ts" % code)
    words = {}
    for context in ElementTree.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation is None or translation.get("type") in ("unfinished", "obsolete", "vanished"):
                continue
            words[(name, message.findtext("source"))] = translation.text or ""
    return words


def say(context, source):
    global _catalogue
    code = language()
    if code == RUSSIAN:
        return source
    if _catalogue is None:
        _catalogue = _load(code)
    word = _catalogue.get((context, source))
    if not word:
        raise KeyError("no finished %s translation of %r in %s" % (code, source, context))
    return word


if __name__ == "__main__":
    args = sys.argv[1:]
    if not args or len(args) % 2:
        sys.exit("usage: words.py CONTEXT SOURCE [CONTEXT SOURCE...]")
    try:
        for i in range(0, len(args), 2):
            print(say(args[i], args[i + 1]))
    except (NoLanguage, KeyError, OSError, ElementTree.ParseError) as fault:
        sys.exit("words.py: %s" % fault)
