#!/usr/bin/env bash
# The tour walked by keyboard as a blind user walks it, with the Orca screen
# reader listening on the run's private accessibility bus:
# tests/e2e/orca_walk.py presses the keys and checks, step by step, what Orca
# says (its speech, as its debug log writes it down).
# test_orca.sh <program> [ru|en]: in Russian unless the second argument
# names another language (test_orca_en.sh).
set -u
if [ -z "${QUIB_ORCA_SESSION:-}" ]; then
  # One user runs one Orca at a time, so runs of this test take turns, even
  # from two checkouts tested at once: the lock is held, through the open
  # file, by everything the run starts, until the last of it has ended.
  exec 9>>"/tmp/quib-orca-test-$(id -u).lock"
  flock -w 600 9 || { echo "another run of the Orca test held its turn for 10 minutes" >&2; exit 1; }
  # Settings in memory, not in the user's dconf database: the run's Orca and
  # accessibility bus neither read nor change the desktop's own.
  QUIB_ORCA_SESSION=1 GSETTINGS_BACKEND=memory exec dbus-run-session -- bash "$0" "$@"
fi
here=$(dirname "$(readlink -f "$0")")
QUIB=$(readlink -f "$1")
export E2E_LANGUAGE=${2:-ru}
. "$here/lib.sh"
# Orca refuses to start beside another Orca of the same user (and its
# --replace would end the user's own screen reader). With this run's turn
# taken, one still running is the user's own.
if pgrep -u "$(id -u)" -x orca >/dev/null; then
  echo "Orca is running already for this user (pid $(pgrep -u "$(id -u)" -x orca | tr '\n' ' ')), and one user runs one Orca: stop it to run this test" >&2
  exit 1
fi

start_desktop
start_accessibility_bus

# Orca with preferences of its own, in English whatever the program speaks
# (the walk expects its English words for roles: "dialog", "push button"),
# speaking through the machine's speech dispatcher into the run's sound
# server. What it says is written to its debug log, which the walk reads as
# it grows: Orca writes that log through a terminal (script), so each line
# arrives as it is said rather than a buffer at a time.
# Orca and the speech dispatcher it starts keep their files in the run's
# own folders, not in the user's home.
export ORCA_LOG="$E2E_WORK/orca.log"
mkdir -p "$E2E_WORK/orca" "$E2E_WORK/home" && mkdir -m 700 "$E2E_WORK/run"
HOME="$E2E_WORK/home" XDG_RUNTIME_DIR="$E2E_WORK/run" XDG_CONFIG_HOME="$E2E_WORK/home/.config" \
  XDG_CACHE_HOME="$E2E_WORK/home/.cache" XDG_DATA_HOME="$E2E_WORK/home/.local/share" \
  LANG=C.UTF-8 LANGUAGE= LC_ALL= script --quiet --flush --return \
  --command "exec orca --user-prefs '$E2E_WORK/orca' --debug-file /dev/tty" "$ORCA_LOG" </dev/null >/dev/null 2>&1 &
terminal_pid=$!
E2E_PIDS+=("$terminal_pid")
# Orca itself, the terminal's child, ends before the run does: the next run
# could not start its own beside it.
stop_orca() {
  local orca
  orca=$(pgrep -P "$terminal_pid" -x orca)
  kill "$terminal_pid" $orca 2>/dev/null
  [ -z "$orca" ] || wait_until "! kill -0 $orca 2>/dev/null" 10 || kill -9 $orca 2>/dev/null
}
trap 'stop_orca; e2e_cleanup' EXIT
if ! wait_until "grep -q \"SPEECH OUTPUT: 'Screen reader on.'\" \"\$ORCA_LOG\" || ! kill -0 $terminal_pid 2>/dev/null" 60 ||
  ! kill -0 "$terminal_pid" 2>/dev/null; then
  echo "Orca did not start: $(tail -n 30 "$ORCA_LOG")" >&2
  exit 1
fi

start_quib "$QUIB"
if /usr/bin/python3 "$here/orca_walk.py"; then
  pass "the tour as Orca speaks it"
else
  fail "the tour as Orca speaks it"
  # What Orca said, for the record, and its whole log and the program's
  # output kept beside the program.
  grep -o "SPEECH OUTPUT: .*" "$ORCA_LOG" | tail -n 60 >&2
  kept="$(dirname "$QUIB")/e2e-logs"
  mkdir -p "$kept" && cp "$ORCA_LOG" "$kept/orca-$E2E_LANGUAGE.log" && cp "$E2E_WORK/quib.log" "$kept/quib-orca-$E2E_LANGUAGE.log" &&
    echo "Orca's log and the program's output: $kept" >&2
fi
# The walk ends with the gallery's Exit.
expect_exit 0
[ "$failures" -eq 0 ]
