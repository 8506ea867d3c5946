# Shared by the end-to-end runs: a private X server with a window manager,
# the real program started in it, and small helpers to find, check, shoot and
# drive its windows as a user would.

E2E_LIB=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
# The shipped pass word, read from the one line the tests keep it in.
SHIPPED_WORD=$(sed -n 's/^inline constexpr char ShippedWordUtf8\[\] = "\(.*\)";$/\1/p' "$E2E_LIB/../support/ShippedWord.h")
[ -n "$SHIPPED_WORD" ] || { echo "no shipped word in tests/support/ShippedWord.h" >&2; exit 1; }
export SHIPPED_WORD
E2E_WORK=$(mktemp -d /tmp/quib-e2e.XXXXXX)
E2E_PIDS=()
QUIB_PID=
failures=0
# The longest a step waits for what the program or the desktop must show or
# do: a loaded machine is slow, not wrong, and a step ends as soon as it is
# there.
PATIENCE=30

e2e_cleanup() {
  [ -n "${QUIB_PID}" ] && kill "${QUIB_PID}" 2>/dev/null
  for p in "${E2E_PIDS[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

# The language of the run's program and its screens' titles in it, taken
# from the words the program itself speaks (words.py). Every run states its
# language in E2E_LANGUAGE before it sources this file (test_tour.sh and
# test_atspi.sh from their second argument, the others as "ru"), so none
# takes it from the caller's environment: a developer's shell with
# E2E_LANGUAGE=en would turn a run's Russian checks on the English edition.
[ -n "${E2E_LANGUAGE:-}" ] || { echo "the run states no language (E2E_LANGUAGE) before lib.sh" >&2; exit 1; }
export E2E_LANGUAGE
say() { /usr/bin/python3 -S "$E2E_LIB/words.py" "$@"; }
{ read -r GATE && read -r HALL && read -r GALLERY && read -r PICTURES; } < <(
  say Form2 "Проходная..." Form3 "Прихожая..." Form4 "Галерея..." Form5 "Меню...")
[ -n "${PICTURES:-}" ] || { echo "the screens' titles in $E2E_LANGUAGE are not known" >&2; exit 1; }

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# Xvfb on a free display, openbox with Alt+F4 bound to close. The X server
# picks its own display (-displayfd): several of these runs start at once, and
# a free display looked up beforehand may be taken by another run before its
# server claims it, which would leave this run's windows on a stranger's
# desktop. A desktop that does not come up is started again; after three
# tries the run ends with the logs.
#
# The window manager's configuration is stated in full, so neither openbox's
# built-in defaults nor a system-wide rc.xml decide what the tests see. Its
# animation of minimising and restoring is off, unless the run asks for it
# with --animated: a user's openbox has it on, and the checks read a window
# only once it has settled, which such a run shows.
start_desktop() {
  local animate=no
  [ "${1:-}" = --animated ] && animate=yes
  cat >"$E2E_WORK/rc.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <resistance><strength>10</strength><screen_edge_strength>20</screen_edge_strength></resistance>
  <focus>
    <focusNew>yes</focusNew><followMouse>no</followMouse><focusLast>yes</focusLast>
    <underMouse>no</underMouse><focusDelay>200</focusDelay><raiseOnFocus>no</raiseOnFocus>
  </focus>
  <placement>
    <policy>Smart</policy><center>yes</center><monitor>Primary</monitor><primaryMonitor>1</primaryMonitor>
  </placement>
  <theme>
    <name>Clearlooks</name><titleLayout>NLIMC</titleLayout><keepBorder>yes</keepBorder>
    <animateIconify>$animate</animateIconify>
  </theme>
  <desktops><number>1</number><firstdesk>1</firstdesk><popupTime>0</popupTime></desktops>
  <resize><drawContents>yes</drawContents><popupShow>Never</popupShow></resize>
  <margins><top>0</top><bottom>0</bottom><left>0</left><right>0</right></margins>
  <dock><noStrut>yes</noStrut><autoHide>no</autoHide></dock>
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
  </keyboard>
  <mouse><dragThreshold>1</dragThreshold><doubleClickTime>500</doubleClickTime></mouse>
  <menu><file>menu.xml</file><hideDelay>200</hideDelay></menu>
  <applications/>
</openbox_config>
XML
  local attempt
  for attempt in 1 2 3; do
    try_desktop && return 0
    echo "the desktop did not come up (try $attempt of 3): $desktop_fault" >&2
    # (Its lines "server already running" name the displays it found taken
    # on its way to a free one: not a fault.)
    echo "the X server's log:" >&2
    cat "$E2E_WORK/xvfb.log" >&2
    echo "openbox's log:" >&2
    cat "$E2E_WORK/openbox.log" >&2
    kill "$xvfb_pid" "${openbox_pid:-}" 2>/dev/null
  done
  exit 1
}

try_desktop() {
  : >"$E2E_WORK/display"
  : >"$E2E_WORK/openbox.log"
  openbox_pid=
  # Without -noreset the server starts afresh each time its last client
  # leaves, and a client that connects meanwhile is turned away: the check
  # below that it answers, leaving, made openbox fail now and then with
  # "Failed to open the display".
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$E2E_WORK/display" >"$E2E_WORK/xvfb.log" 2>&1 &
  xvfb_pid=$!
  E2E_PIDS+=("$xvfb_pid")
  # The number is written with its line end once the server listens.
  desktop_fault="no display number from the X server"
  wait_until 'grep -q "^[0-9]\+$" "$E2E_WORK/display" || ! kill -0 $xvfb_pid 2>/dev/null' "$PATIENCE" &&
    grep -q "^[0-9]\+$" "$E2E_WORK/display" || return 1
  export DISPLAY=":$(cat "$E2E_WORK/display")"
  desktop_fault="the X server on $DISPLAY does not answer"
  wait_until 'xdpyinfo >/dev/null 2>&1 || ! kill -0 $xvfb_pid 2>/dev/null' "$PATIENCE" && xdpyinfo >/dev/null 2>&1 || return 1
  # A server of our own has no window manager yet: one there already means
  # this run reached someone else's desktop.
  desktop_fault="$DISPLAY already has a window manager: not this run's X server"
  wm_announced && return 1
  openbox --config-file "$E2E_WORK/rc.xml" >"$E2E_WORK/openbox.log" 2>&1 &
  openbox_pid=$!
  E2E_PIDS+=("$openbox_pid")
  # The window manager is up once it has announced itself on the root window.
  desktop_fault="openbox did not start on $DISPLAY"
  wait_until 'wm_announced || ! kill -0 $openbox_pid 2>/dev/null' "$PATIENCE" && wm_announced
}

wm_announced() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }

# The accessibility bus on the run's private D-Bus session (its registry
# starts on demand), for the runs that listen as a screen reader does.
start_accessibility_bus() {
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_WORK/at-spi.log" 2>&1 &
  E2E_PIDS+=($!)
  wait_until 'dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1' "$PATIENCE" ||
    { echo "the accessibility bus did not come up: $(cat "$E2E_WORK/at-spi.log")" >&2; exit 1; }
  # Qt's bridge on, whatever the desktop's own setting says.
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
}

# Starts the program from its own folder (where its sounds are) with a
# configuration folder of its own, so the shipped pass word holds; the
# arguments after the program are its command line. It speaks the run's
# language, whatever the machine's locale.
start_quib() {
  local quib=$1
  shift
  export XDG_CONFIG_HOME="$E2E_WORK/config"
  mkdir -p "$XDG_CONFIG_HOME"
  (cd "$(dirname "$quib")" && QT_QPA_PLATFORM=xcb exec "$quib" --language "$E2E_LANGUAGE" "$@") >"$E2E_WORK/quib.log" 2>&1 &
  QUIB_PID=$!
}

# The window manager's clients: the program's top-level windows it manages.
clients() { xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]\+'; }
skips_taskbar() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SKIP_TASKBAR; }
is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
title_of() { xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^[^"]*"\(.*\)"$/\1/p'; }
# The program's taskbar entry: the clients that are not kept off the taskbar
# (one, when all is well).
entries() { local id; for id in $(clients); do skips_taskbar "$id" || echo "$id"; done; }
# The entry itself: a screen just shown can be on the list a moment before
# it is marked off the taskbar, and the entry is the one-pixel window titled
# Quib.
the_entry() {
  local id
  for id in $(entries); do
    [ "$(title_of "$id")" = Quib ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Width: 1$' && { echo "$id"; return 0; }
  done
  return 1
}

# The visible screen or box whose title is exactly $1 (not the taskbar entry,
# which shares the application title with the boxes).
find_window() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    skips_taskbar "$id" && { echo "$id"; return 0; }
  done
  return 1
}

# The id of the visible window whose title is exactly $1, waiting up to $2 s.
window() { wait_until "find_window $(printf %q "$1")" "${2:-10}"; }

is_mapped() { find_window "$1" >/dev/null; }
# Waits up to $2 s until the window titled $1 is gone from the desktop.
gone() { wait_until "! is_mapped $(printf %q "$1")" "${2:-5}"; }

# Waits up to $2 s until the command $1 succeeds.
wait_until() {
  local condition=$1 timeout=${2:-5}
  for _ in $(seq $((timeout * 10))); do
    eval "$condition" && return 0
    sleep 0.1
  done
  return 1
}

# One taskbar entry titled "Quib" with the icon; every other window of the
# program is off the taskbar and the pager.
one_entry() {
  local ids
  ids=$(entries)
  [ "$(wc -w <<<"$ids")" -eq 1 ] || return 1
  [ "$(title_of "$ids")" = Quib ] || return 1
  xprop -id "$ids" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (32 x 32)' || return 1
  local id
  for id in $(clients); do
    [ "$id" = "$ids" ] && continue
    xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_PAGER || return 1
  done
}

check_one_entry() {
  if wait_until one_entry "$PATIENCE"; then
    pass "$1: one taskbar entry \"Quib\" with the icon, $(($(clients | wc -l) - 1)) window(s) off taskbar and pager"
  else
    local id list=
    for id in $(clients); do
      list+=" [$(title_of "$id")$(skips_taskbar "$id" || echo ' ON TASKBAR')]"
    done
    fail "$1: not one entry \"Quib\" with the icon:$list"
  fi
}

active_window() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -o '0x[0-9a-f]\+'; }

# Minimises the program, by the entry or by the window $2 (a screen's own
# title-bar button asks the window manager the same), checks that nothing
# of it is left on the desktop, then activates the entry as a click on it
# would and checks that the same windows are back, the same one active.
check_minimise_and_restore() {
  local where=$1 entry before active
  entry=$(the_entry)
  before=$(viewable_titles)
  active=$(active_window)
  xdotool windowminimize "${2:-$entry}"
  if wait_until '[ -z "$(viewable_titles)" ]' "$PATIENCE"; then
    pass "$where: minimised, nothing of the program on the desktop"
  else
    fail "$where: after minimising still on the desktop: $(viewable_titles | tr '\n' ' ')"
  fi
  xdotool windowactivate "$entry"
  if wait_until '[ "$(viewable_titles)" = "$before" ] && [ "$(active_window)" = "$active" ]' "$PATIENCE"; then
    pass "$where: restored, the same $(wc -l <<<"$before") windows back, the same one active"
  else
    fail "$where: restored $(viewable_titles | tr '\n' ' ')(active $(title_of "$(active_window)")), want $(tr '\n' ' ' <<<"$before")(active $(title_of "$active"))"
  fi
}

# The titles of the program's windows on the desktop now, sorted.
viewable_titles() {
  local id
  for id in $(clients); do is_viewable "$id" && title_of "$id"; done | sort
}

# What the command $1 prints, once it prints the same twice in a row across
# a pause longer than a step of the window manager's animations, with the
# program and the window manager caught up in between: a window being moved,
# mapped or restored reads differently each time. Fails after $2 s (10) of
# readings that keep changing, or when the program or the window manager
# stops answering (it may run in a subshell: it says why and fails, and the
# caller counts the failure).
steady() {
  local reading=$1 end=$((SECONDS + ${2:-10})) before now id
  before=$(eval "$reading")
  while :; do
    sleep 0.05
    id=$(clients | head -n 1)
    if [ -n "$id" ]; then
      /usr/bin/python3 -S "$E2E_LIB/settled.py" "$id" "${QUIB_PID:-}" || return 1
    fi
    /usr/bin/python3 -S "$E2E_LIB/settled.py" --window-manager || return 1
    now=$(eval "$reading")
    [ "$now" = "$before" ] && { printf '%s\n' "$now"; return 0; }
    [ "$SECONDS" -lt "$end" ] || { echo "still changing after ${2:-10} s: $now" >&2; return 1; }
    before=$now
  done
}

# The top-left corner of a window's frame and its client size: "x y w h".
frame_geometry() {
  xwininfo -id "$1" 2>/dev/null | awk '
    /Absolute upper-left X/ {ax = $4} /Absolute upper-left Y/ {ay = $4}
    /Relative upper-left X/ {rx = $4} /Relative upper-left Y/ {ry = $4}
    /Width:/ {w = $2} /Height:/ {h = $2}
    END {print ax - rx, ay - ry, w, h}'
}

# Checks a window's client size and the top-left corner of its frame, once
# it has settled.
check_geometry() {
  local title=$1 want_x=$2 want_y=$3 want_w=$4 want_h=$5 id fx fy w h
  id=$(window "$title") || { fail "$title is not shown"; return; }
  read -r fx fy w h < <(steady "frame_geometry $id") || { fail "$title does not settle"; return; }
  if [ "$fx,$fy" = "$want_x,$want_y" ] && [ "$w" -eq "$want_w" ] && [ "$h" -ge "$want_h" ]; then
    pass "$title at $fx,$fy, client ${w}x${h}"
  else
    fail "$title at $fx,$fy client ${w}x${h}, want $want_x,$want_y client ${want_w}x${want_h}"
  fi
}

# Writes down from now on every change of the windows titled $1 (watch.py):
# a window that lives only a few seconds, as the splash does, is seen however
# slowly the checks after it run. One watch at a time; stopped by
# stop_watching or at the end of the run.
watch_title() {
  : >"$E2E_WORK/watch.log"
  /usr/bin/python3 -S "$E2E_LIB/watch.py" "$1" "$E2E_WORK/watch.log" &
  watcher=$!
  E2E_PIDS+=("$watcher")
}
stop_watching() { kill "$watcher" 2>/dev/null; }
# True once the watched windows were seen as the pattern $1 says.
seen() { grep -q -- "$1" "$E2E_WORK/watch.log"; }

# Checks the place and size the watched window $1 had when last seen on the
# desktop: where it rested, however briefly it was shown.
check_watched_geometry() {
  local last
  last=$(grep " viewable " "$E2E_WORK/watch.log" | tail -n 1)
  if [[ "$last" == *" $2,$3 $4x$5" ]]; then
    pass "$1 at $2,$3, client $4x$5"
  else
    fail "$1 at ${last##* } ($last), want $2,$3 client $4x$5"
  fi
}

shoot() { import -window root "$SHOTS/$1.png" 2>/dev/null || fail "screenshot $1"; }

# Waits until the program has handled every key and click sent so far (it
# answers a ping in turn with them; see settled.py). Returns at once when the
# program has ended or shows no window.
settled() {
  local id
  id=$(clients | head -n 1)
  [ -n "$id" ] || return 0
  /usr/bin/python3 -S "$E2E_LIB/settled.py" "$id" "${QUIB_PID:-}" || fail "the program stopped answering"
}

# Input as a user gives it; each returns once the program has handled it, so
# what comes next sees its effect.
focus_window() { xdotool windowactivate --sync "$(window "$1")" 2>/dev/null; settled; }
keys() { xdotool key --delay 60 "$@"; settled; }
type_text() { xdotool type --delay 40 "$1"; settled; }

# Clicks at a point of a window's client area.
click_in() {
  local id
  id=$(window "$1") || { fail "$1 is not shown"; return; }
  steady "frame_geometry $id" >/dev/null || { fail "$1 does not settle"; return; }
  xdotool mousemove --window "$id" "$2" "$3" click 1
  settled
}

# Waits for the program to end and checks its exit code.
expect_exit() {
  local want=$1 code=
  for _ in $(seq 100); do
    kill -0 "$QUIB_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$QUIB_PID" 2>/dev/null; then
    fail "the program is still running"
    return
  fi
  wait "$QUIB_PID"; code=$?
  QUIB_PID=
  [ "$code" -eq "$want" ] && pass "exit code $code" || fail "exit code $code, want $want; its output: $(cat "$E2E_WORK/quib.log")"
}

# A new run of the program taken through the gate with the right word, the
# gate's keys after the word being "$@" (Return: the Enter path; Tab Return:
# the Ok button); fails unless the hall opens.
to_the_hall() {
  start_quib "$QUIB"
  window "$GATE" "$PATIENCE" >/dev/null || fail "no gate"
  focus_window "$GATE"
  type_text "$SHIPPED_WORD"
  keys "$@"
  window "$HALL" "$PATIENCE" >/dev/null || fail "no hall"
}
