#!/usr/bin/env bash
# The launch states of the real program on a real X server with a window
# manager, read as a taskbar reads them (_NET_CLIENT_LIST, _NET_WM_STATE,
# WM_STATE). Started minimised, the program is its taskbar entry alone while
# the splash runs its course and the gate follows; restored, it shows the
# gate. Started maximised, the splash fills the desktop and the gate follows
# at its own size. The minimised run reaches its X server through Qt's
# -display option alone. The window manager animates minimising and
# restoring, as a user's does: what is read is read once it has settled.
set -u
here=$(dirname "$(readlink -f "$0")")
QUIB=$(readlink -f "$1")
# The Russian edition, whatever the caller's environment says: the checks
# below look for its titles.
export E2E_LANGUAGE=ru
. "$here/lib.sh"
start_desktop --animated

iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q "window state: Iconic"; }
net_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }
# The program's screen titled $1 among the window manager's clients, mapped
# or not.
screen_client() {
  local id
  for id in $(clients); do
    [ "$(title_of "$id")" = "$1" ] && skips_taskbar "$id" && { echo "$id"; return 0; }
  done
  return 1
}
minimised() { local id; id=$(screen_client "$1") && iconic "$id" && net_state "$id" | grep -q _NET_WM_STATE_HIDDEN; }

# The splash lasts its three seconds from the program's start however slowly
# the checks run: what it showed is written down from the start (watch_title)
# and read from there.
echo "# Started minimised"
watch_title Form1
DISPLAY=:65535 start_quib "$QUIB" --minimized -display "$DISPLAY"
if wait_until 'seen " Iconic .*_NET_WM_STATE_HIDDEN"' "$PATIENCE"; then
  pass "the splash is shown, minimised"
else
  fail "no minimised splash: $(cat "$E2E_WORK/watch.log")"
fi
if wait_until one_entry "$PATIENCE"; then
  entry=$(the_entry)
  if wait_until "iconic $entry && net_state $entry | grep -q _NET_WM_STATE_HIDDEN" "$PATIENCE"; then
    pass "one taskbar entry \"Quib\", minimised (WM_STATE Iconic, _NET_WM_STATE_HIDDEN)"
  else
    fail "the entry is not minimised: $(xprop -id "$entry" WM_STATE _NET_WM_STATE | tr '\n' ' ')"
  fi
else
  fail "no taskbar entry: $(cat "$E2E_WORK/quib.log")"
  exit 1
fi
[ -z "$(steady viewable_titles)" ] && pass "nothing of the program on the desktop" ||
  fail "on the desktop: $(viewable_titles | tr '\n' ' ')"
if wait_until 'minimised "Проходная..." && ! screen_client Form1 >/dev/null' "$PATIENCE"; then
  pass "the splash ran its course; the gate joined the minimised program"
else
  fail "the gate did not follow the splash while minimised"
fi
seen " viewable " && fail "the splash reached the desktop: $(cat "$E2E_WORK/watch.log")"
stop_watching
[ -z "$(steady viewable_titles)" ] && pass "still nothing on the desktop" ||
  fail "on the desktop: $(viewable_titles | tr '\n' ' ')"
check_one_entry "minimised"
xdotool windowactivate "$entry"
gate=$(screen_client "Проходная...")
restored=$(printf '%s\n' Quib "Проходная..." | sort)
if wait_until '[ "$(viewable_titles)" = "$restored" ] && [ "$(active_window)" = "$gate" ]' "$PATIENCE"; then
  pass "restored by the entry: the entry and the gate, active"
else
  fail "restored $(viewable_titles | tr '\n' ' ')(active $(title_of "$(active_window)")), want the entry and the gate, active"
fi
! steady "net_state $entry" | grep -q _NET_WM_STATE_HIDDEN && pass "the entry is restored" || fail "the entry stays hidden"
check_geometry "Проходная..." 228 154 249 116
focus_window "Проходная..."
type_text "$SHIPPED_WORD"
keys Return
window "Прихожая..." "$PATIENCE" >/dev/null && pass "the gate opens as usual" || fail "no hall after the restored gate"
kill -TERM "$QUIB_PID"
expect_exit 0

echo "# Started maximised"
watch_title Form1
start_quib "$QUIB" --maximized
if wait_until 'seen "viewable Normal .*_NET_WM_STATE_MAXIMIZED_HORZ,_NET_WM_STATE_MAXIMIZED_VERT"' "$PATIENCE"; then
  pass "the splash is maximised (_NET_WM_STATE_MAXIMIZED_VERT, _HORZ)"
else
  fail "the splash is not maximised: $(cat "$E2E_WORK/watch.log")"
fi
if seen "viewable Normal .*_NET_WM_STATE_MAXIMIZED_HORZ,_NET_WM_STATE_MAXIMIZED_VERT.* 0,0 1024x768$"; then
  pass "the splash fills the desktop (1024x768)"
else
  fail "the maximised splash does not fill the desktop (1024x768): $(cat "$E2E_WORK/watch.log")"
fi
seen " Iconic " && fail "the maximised splash is iconic"
check_one_entry "maximised splash"
window "Проходная..." "$PATIENCE" >/dev/null || fail "the gate did not follow the maximised splash"
gone Form1 || fail "the splash is still shown after the hand-over"
stop_watching
check_geometry "Проходная..." 228 154 249 116
gate=$(window "Проходная...") && steady "net_state $gate" | grep -q MAXIMIZED && fail "the gate is maximised too"
focus_window "Проходная..."
keys Tab Tab Return
expect_exit 0

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "launch states: all steps passed"
