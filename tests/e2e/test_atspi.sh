#!/usr/bin/env bash
# The real program through the real screen-reader stack: a private D-Bus
# session with the accessibility bus, Xvfb with openbox, and the program with
# its accessibility bridge on; tests/e2e/atspi_probe.py then reads the tree
# and the events with pyatspi, as a screen reader would.
# test_atspi.sh <program> [ru|en]: in Russian unless the second argument
# names another language (test_atspi_en.sh).
set -u
if [ -z "${QUIB_ATSPI_SESSION:-}" ]; then
  QUIB_ATSPI_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
here=$(dirname "$(readlink -f "$0")")
QUIB=$(readlink -f "$1")
export E2E_LANGUAGE=${2:-ru}
. "$here/lib.sh"
start_desktop

start_accessibility_bus
start_quib "$QUIB"
if /usr/bin/python3 "$here/atspi_probe.py"; then
  pass "the program as a screen reader meets it"
else
  fail "the program as a screen reader meets it"
fi
# The viewer's close request ends the program.
if window Form6 2 >/dev/null; then
  focus_window Form6
  keys alt+F4
  expect_exit 0
fi
[ "$failures" -eq 0 ]
