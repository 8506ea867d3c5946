#!/usr/bin/env bash
# The bash completion and the program know the same Qt options: each option
# in app/QtOptions.h that takes a value is completed as a value (none of
# quib's own options offered after it) and refused without one by the
# program; each that stands alone is neither.
set -u
quib=$(readlink -f "$1")
src=$(cd "$(dirname "$0")/../.." && pwd)
completion="$(dirname "$quib")/packaging/quib.bash-completion"
failures=0
fail() { echo "FAIL: $1" >&2; failures=$((failures + 1)); }

[ -f "$completion" ] || { echo "FAIL: no completion at $completion"; exit 1; }
# What the completion offers for the word after `option` that starts with
# the second argument ("--" unless given).
after() {
  bash -c '. "$1"; COMP_WORDS=(quib "$2" "$3"); COMP_CWORD=2; _quib; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$completion" "$1" "${2---}"
}

options=$(sed -n 's/^ *X(\([a-z]*\), \([A-Za-z]*\)).*/\1 \2/p' "$src/app/QtOptions.h")
[ "$(echo "$options" | wc -l)" -ge 20 ] || fail "app/QtOptions.h lists its options as X(name, Kind), one a line"
while read -r name kind; do
  for option in "-$name" "--$name"; do
    offered=$(after "$option")
    message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$quib" "$option" 2>&1 >/dev/null)
    code=$?
    if [ "$kind" = Flag ]; then
      echo "$offered" | grep -qx -- --help || fail "$option stands alone, yet the completion takes a value after it"
      env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$quib" "$option" --version >/dev/null 2>&1 \
        || fail "the program takes a value after $option"
    else
      ! echo "$offered" | grep -q -- '^--' || fail "$option takes a value, yet the completion offers options after it"
      [ "$code" = 2 ] && [[ $message == *"option '$option' requires an argument"* ]] \
        || fail "the program lets $option through without its value ($code: $message)"
    fi
  done
done <<<"$options"
[ "$(after -platform "" | sort | tr '\n' ' ')" = "offscreen wayland xcb " ] || fail "-platform completes to the platforms"

if [ "$failures" -gt 0 ]; then echo "completion: $failures failed"; exit 1; fi
echo "completion: every Qt option agrees"
