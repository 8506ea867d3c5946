"""The end-to-end walks' verdicts, as the shell runs print theirs: an ok:
or FAIL: line each, the failures counted for the walk's exit code."""

import sys

_failed = 0


def fail(message):
    global _failed
    _failed += 1
    print("FAIL: " + message, file=sys.stderr, flush=True)


def ok(message):
    print("ok: " + message, flush=True)


def check(condition, message):
    (ok if condition else fail)(message)
    return condition


def exit_code():
    """1 once anything has failed, else 0."""
    return 1 if _failed else 0
