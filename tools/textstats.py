#!/usr/bin/env python3
"""Checks the reading-room texts against the figures their panels were laid out for.

Usage: tools/textstats.py [N ...]   (no arguments: all eight)
Each text is Windows-1251 with CR LF line ends; a final CR LF ends the last
stored line, so "a\r\nb\r\n" holds two lines.
"""
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TEXTS = ROOT / "assets" / "texts"

# n: (lines, empty, longest, characters, lines ending in one space, title or None)
FIGURES = {
    1: (186, 44, 59, 6141, 97, "Краткий словарь программиста."),
    2: (218, 1, 67, 12067, 191, "Как правильно мучить Windows95"),
    3: (63, 0, 66, 3471, 53, "Windows95 и секс по телефону"),
    4: (61, 0, 64, 2985, 43, "НАБЛЮДЕНИЕ ОПЫТНОГО ПОЛЬЗОВАТЕЛЯ."),
    5: (135, 1, 65, 5417, 131, "Диалог или \"Из-за чего спиваются SysOpы\""),
    6: (86, 0, 71, 3889, 84, "Единый Cтандаpт Hа Cовкового Cиcопа. "),
    7: (55, 6, 30, 1095, 0, "Вредные советы"),
    8: (72, 14, 62, 3009, 58, None),
}


def lines_of(n):
    raw = (TEXTS / f"text{n}.txt").read_bytes()
    text = raw.decode("cp1251")  # raises on bytes that are not Windows-1251
    if "\r\n" not in text or text.replace("\r\n", "").count("\n") or "\r" in text.replace("\r\n", ""):
        raise ValueError("line ends must be CR LF only")
    if not text.endswith("\r\n"):
        raise ValueError("the last stored line must end with CR LF")
    return text[:-2].split("\r\n")


def check(n):
    want_lines, want_empty, want_longest, want_chars, want_trailing, title = FIGURES[n]
    problems = []
    try:
        lines = lines_of(n)
    except (OSError, ValueError) as e:
        return [str(e)]
    got = {
        "lines": len(lines),
        "empty": sum(1 for l in lines if l == ""),
        "longest": max(len(l) for l in lines),
        "characters": sum(len(l) for l in lines),
        "one trailing space": sum(1 for l in lines if l.endswith(" ") and not l.endswith("  ")),
    }
    want = {"lines": want_lines, "empty": want_empty, "longest": want_longest,
            "characters": want_chars, "one trailing space": want_trailing}
    for k in want:
        if got[k] != want[k]:
            problems.append(f"{k}: {got[k]} (want {want[k]})")
    for i, l in enumerate(lines, 1):
        if l.endswith("  "):
            problems.append(f"line {i} ends with more than one space")
        if l and l.strip(" ") == "":
            problems.append(f"line {i} consists of spaces only")
        if any(ord(c) < 32 for c in l):
            problems.append(f"line {i} holds a control character")
    if title is not None and lines[0] != title:
        problems.append(f"first line {lines[0]!r} (want {title!r})")
    return problems


def main():
    ns = [int(a) for a in sys.argv[1:]] or sorted(FIGURES)
    bad = 0
    for n in ns:
        problems = check(n)
        print(f"text{n}: " + ("ok" if not problems else "; ".join(problems)))
        bad += bool(problems)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
