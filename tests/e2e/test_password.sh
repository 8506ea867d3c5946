#!/usr/bin/env bash
# A pass word chosen with --set-password, tried on the real gate in a real X
# server as a user types it: the new word opens the hall and the shipped one
# brings the greeting box; after --reset-password the shipped word opens the
# gate again. The word appears in nothing the program prints.
set -u
here=$(dirname "$(readlink -f "$0")")
QUIB=$(readlink -f "$1")
# The Russian edition, whatever the caller's environment says: the checks
# below look for its titles.
export E2E_LANGUAGE=ru
. "$here/lib.sh"
start_desktop
export XDG_CONFIG_HOME="$E2E_WORK/config"
settings="$XDG_CONFIG_HOME/Quib/Quib.ini"
# xdotool types only what the X server's keyboard map holds: Latin letters.
word='Elka sosna 7'

# Runs `quib $1` with standard input from $2; its output in $E2E_WORK/cmd.log.
command_with() {
  printf '%s' "$2" | "$QUIB" "$1" >"$E2E_WORK/cmd.log" 2>&1
}

echo "# --set-password, from a pipe"
if command_with --set-password "$word"$'\n'; then
  pass "set: $(cat "$E2E_WORK/cmd.log")"
else
  fail "--set-password failed: $(cat "$E2E_WORK/cmd.log")"
fi
grep -qF "$settings" "$E2E_WORK/cmd.log" || fail "the message does not name $settings"
grep -q '^GatePassword="\$argon2id\$v=19\$m=19456,t=2,p=1\$' "$settings" && pass "the hash is in $settings" ||
  fail "no hash in $settings: $(cat "$settings")"
[ "$(stat -c %a "$settings")" = 600 ] && pass "mode 600" || fail "mode $(stat -c %a "$settings")"
printed=$(cat "$E2E_WORK/cmd.log")

echo "# The new word opens the gate"
start_quib "$QUIB"
window "Проходная..." "$PATIENCE" >/dev/null || fail "no gate"
focus_window "Проходная..."
type_text "$word"
keys Return
window "Прихожая..." "$PATIENCE" >/dev/null && pass "the new word opens the hall" || fail "the new word did not open the hall"
kill -TERM "$QUIB_PID"
expect_exit 0

echo "# The shipped word no longer does"
start_quib "$QUIB"
window "Проходная..." "$PATIENCE" >/dev/null || fail "no gate"
focus_window "Проходная..."
type_text "$SHIPPED_WORD"
keys Return
if window Quib "$PATIENCE" >/dev/null; then
  pass "the shipped word brings the greeting box"
  keys Return
else
  fail "no greeting box for the shipped word"
fi
is_mapped "Прихожая..." && fail "the shipped word opened the hall"
focus_window "Проходная..."
keys Tab Tab Return
expect_exit 0
printed+=$(cat "$E2E_WORK/quib.log")

echo "# --reset-password"
if command_with --reset-password ""; then
  pass "reset: $(cat "$E2E_WORK/cmd.log")"
else
  fail "--reset-password failed: $(cat "$E2E_WORK/cmd.log")"
fi
grep -q GatePassword "$settings" && fail "GatePassword is still in $settings"
printed+=$(cat "$E2E_WORK/cmd.log")
to_the_hall Return
is_mapped "Прихожая..." && pass "the shipped word opens the gate again"
kill -TERM "$QUIB_PID"
expect_exit 0
printed+=$(cat "$E2E_WORK/quib.log")

grep -qF "$word" <<<"$printed" && fail "the word appears in the program's output"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "pass word round trip: all steps passed"
