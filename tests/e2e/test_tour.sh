#!/usr/bin/env bash
# The whole tour of the real program in a real X server with a window
# manager, driven by keyboard and mouse as a user would: window titles,
# positions and sizes, which windows are shown, screenshots, exit codes.
# test_tour.sh <program> [ru|en]: in Russian unless the second argument names
# another language (test_tour_en.sh); the screenshots of a translation go to
# a folder of its own in the shots' folder.
set -u
here=$(dirname "$(readlink -f "$0")")
QUIB=$(readlink -f "$1")
export E2E_LANGUAGE=${2:-ru}
SHOTS=${QUIB_SHOTS:-$(dirname "$QUIB")/e2e-shots}
[ "$E2E_LANGUAGE" = ru ] || SHOTS=$SHOTS/$E2E_LANGUAGE
mkdir -p "$SHOTS"
. "$here/lib.sh"
start_desktop

echo "# The tour"
# The splash lasts three seconds from start-up: its place is read from what
# was written down while it was shown.
watch_title Form1
start_quib "$QUIB"
window Form1 "$PATIENCE" >/dev/null || fail "the splash screen never showed"
check_one_entry "splash"
shoot 01-splash
window "$GATE" "$PATIENCE" >/dev/null || fail "the gate did not follow the splash"
gone Form1 || fail "the splash is still shown after the hand-over"
stop_watching
check_watched_geometry Form1 240 135 399 397
check_geometry "$GATE" 228 154 249 116
check_one_entry "gate"
focus_window "$GATE"
type_text "wrong"
shoot 02-gate
keys Return
window Quib "$PATIENCE" >/dev/null && pass "a wrong pass word brings the greeting box" || fail "no greeting box"
check_one_entry "greeting box"
check_minimise_and_restore "gate with the greeting box"
shoot 03-greeting
keys Return
gone Quib || fail "the greeting box stayed after Enter"
is_mapped "$GATE" || fail "the gate went away after a wrong word"
keys ctrl+a
type_text "$SHIPPED_WORD"
keys Return
window "$HALL" "$PATIENCE" >/dev/null || fail "the right pass word did not open the hall"
gone "$GATE" || fail "the gate is still shown after a match"
check_geometry "$HALL" 202 164 210 208
check_one_entry "hall"
shoot 04-hall
focus_window "$HALL"
keys Tab Return
window "$GALLERY" "$PATIENCE" >/dev/null || fail "Forward did not open the gallery"
gone "$HALL" || fail "the hall is still shown"
check_geometry "$GALLERY" 143 49 578 452
# Without the gallery the rest of the tour cannot run (and xwininfo with no
# window would wait for a click).
gallery=$(window "$GALLERY") || { fail "the gallery is not shown"; exit 1; }
menubar=$(( $(xwininfo -id "$gallery" | awk '/Height:/ {print $2}') - 452 ))

# Every text: the n-th item of the third menu.
for n in 1 2 3 4 5 6 7 8; do
  focus_window "$GALLERY"
  downs=()
  for _ in $(seq $((n - 1))); do downs+=(Down); done
  keys alt Right Right Down "${downs[@]}" Return
done
shoot 05-gallery-with-panels
# Close the top two panels by their buttons; panel 6 lies open beneath.
click_in "$GALLERY" $((208 + 8 + 20)) $((menubar + 408 + 10))
click_in "$GALLERY" $((176 + 16 + 20)) $((menubar + 408 + 10))
shoot 06-gallery-two-closed

# Help and About open beside the gallery, and their buttons hide them.
focus_window "$GALLERY"
keys alt Right Right Right Down Return
window "Help..." "$PATIENCE" >/dev/null && check_geometry "Help..." 192 118 295 202 || fail "no Help box"
focus_window "$GALLERY"
keys alt Right Right Right Down Down Return
window About "$PATIENCE" >/dev/null && check_geometry About 192 118 261 164 || fail "no About box"
shoot 07-about
is_mapped "$GALLERY" || fail "the gallery went away beside its boxes"
check_one_entry "gallery with Help and About"
check_minimise_and_restore "gallery with Help and About, by the entry"
check_minimise_and_restore "gallery with Help and About, by the gallery's own button" "$(window "$GALLERY")"
focus_window About
keys Tab Return
gone About || fail "the About box's button did not hide it"
focus_window "Help..."
keys Tab Return
gone "Help..." || fail "the Help box's button did not hide it"

# The picture menu and every viewer, in tab order of the thumbnails.
focus_window "$GALLERY"
keys alt Right Down Return
window "$PICTURES" "$PATIENCE" >/dev/null || fail "the picture command did not open the picture menu"
gone "$GALLERY" || fail "the gallery is still shown beside the picture menu"
check_geometry "$PICTURES" 200 130 225 162
check_one_entry "picture menu"
shoot 08-picture-menu
viewers=(Form6 Form7 Form8 Form10 Form9 Form11)
geometry=("243 20 394 494" "161 74 532 407" "220 1 539 488" "156 132 634 356" "197 0 418 544" "133 96 616 457")
for i in 0 1 2 3 4 5; do
  focus_window "$PICTURES"
  [ "$i" -gt 0 ] && keys Tab
  keys Return
  v=${viewers[$i]}
  window "$v" "$PATIENCE" >/dev/null || { fail "$v did not open"; continue; }
  gone "$PICTURES" || fail "the picture menu is still shown beside $v"
  # shellcheck disable=SC2086
  check_geometry "$v" ${geometry[$i]}
  [ "$i" -eq 0 ] && check_one_entry "viewer $v"
  if [ "$v" = Form10 ]; then
    # The tall chart scrolls: a click in the scroll bar's trough pages down.
    click_in Form10 626 300
    shoot 09-form10-scrolled
  fi
  shoot "10-$v"
  focus_window "$v"
  keys Return
  window "$PICTURES" "$PATIENCE" >/dev/null || fail "Ok on $v did not return to the picture menu"
  gone "$v" || fail "$v is still shown"
done

# Alt+F4 on a borderless viewer ends the program.
focus_window "$PICTURES"
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Return
window Form6 "$PATIENCE" >/dev/null || fail "Form6 did not open again"
focus_window Form6
keys alt+F4
expect_exit 0

echo "# The entry's Close after the gate's Enter path: the orderly end"
to_the_hall Return
wmctrl -i -c "$(the_entry)"
expect_exit 0

echo "# The entry's Close after the gate's Ok path: nothing happens"
to_the_hall Tab Return
wmctrl -i -c "$(the_entry)"
settled
# Minimising and restoring after the close shows it was handled and ignored.
check_minimise_and_restore "hall after the entry's Close"
kill -0 "$QUIB_PID" 2>/dev/null && pass "still running after the entry's Close" || fail "the entry's Close ended the program"
is_mapped "$HALL" && pass "the hall is still shown" || fail "the hall went away"
kill -TERM "$QUIB_PID"
expect_exit 0

echo "# Cancel at the gate"
start_quib "$QUIB"
window "$GATE" "$PATIENCE" >/dev/null || fail "no gate"
focus_window "$GATE"
keys Tab Tab Return
expect_exit 0

echo "# Exit from the gallery"
to_the_hall Return
focus_window "$HALL"
keys Tab Return
window "$GALLERY" "$PATIENCE" >/dev/null || fail "no gallery"
focus_window "$GALLERY"
keys alt Down Return
expect_exit 0

echo "# Twice the scale"
export QT_SCALE_FACTOR=2
watch_title Form1
start_quib "$QUIB"
if splash=$(window Form1 "$PATIENCE"); then
  shoot 11-splash-scale2
  # Ended once it has come to rest (or has run its course).
  steady "frame_geometry $splash" >/dev/null
else
  fail "no splash at scale 2"
fi
kill -TERM "$QUIB_PID"
expect_exit 0
stop_watching
check_watched_geometry Form1 480 270 798 794
unset QT_SCALE_FACTOR

echo "screenshots in $SHOTS"
if [ "$failures" -gt 0 ]; then
  echo "0 passed, $failures failed"
  exit 1
fi
echo "end-to-end: all steps passed"
