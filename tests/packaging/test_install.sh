#!/usr/bin/env bash
# What an installation puts on the system: the program, its sounds, a valid
# desktop entry and AppStream metainfo, and the icon in every hicolor size.
set -u
quib=$(readlink -f "$1")
build=$(dirname "$quib")
src=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$(mktemp -d /tmp/quib-install.XXXXXX)
# The running program is looked at in a desktop of its own, in Russian
# whatever the caller's environment says (lib.sh wants the run's language).
export E2E_LANGUAGE=ru
. "$src/tests/e2e/lib.sh"
trap 'e2e_cleanup; rm -rf "$prefix"' EXIT
failures=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1" >&2; failures=$((failures + 1)); fi; }

check "desktop entry is valid" "desktop-file-validate '$src/packaging/org.example.quib.desktop'"
check "AppStream metainfo is valid" "appstreamcli validate --no-net '$src/packaging/org.example.quib.metainfo.xml' >/dev/null"
# Software centres read an age from the content rating; the validator here
# takes any word for a level.
levels=$(grep -o '<content_attribute id="[a-z-]*">[^<]*<' "$src/packaging/org.example.quib.metainfo.xml" | sed 's/.*">//; s/<$//')
check "the content rating is given, in OARS levels" "[ -n \"\$levels\" ] && ! grep -vxE 'none|mild|moderate|intense' <<<\"\$levels\""

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
check "program in bin/" "[ -x '$prefix/bin/quib' ]"
for n in 1 2 3 4; do
  check "sound s_ys$n.rlk in share/quib/" "cmp -s '$src/assets/sounds/s_ys$n.rlk' '$prefix/share/quib/s_ys$n.rlk'"
done
check "desktop entry installed" "[ -f '$prefix/share/applications/org.example.quib.desktop' ]"
check "metainfo installed" "[ -f '$prefix/share/metainfo/org.example.quib.metainfo.xml' ]"
for size in 16 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/org.example.quib.png"
  check "icon ${size}x${size}" "[ \"\$(identify -format '%wx%h' '$icon' 2>/dev/null)\" = '${size}x${size}' ]"
done
check "the desktop entry's icon and program exist" \
  "grep -qx 'Icon=org.example.quib' '$prefix/share/applications/org.example.quib.desktop' && grep -qx 'Exec=quib' '$prefix/share/applications/org.example.quib.desktop'"

# The completion offers exactly the options that --help documents.
completion="$prefix/share/bash-completion/completions/quib"
check "bash completion installed" "[ -f '$completion' ]"
offered=$(bash -c '. "$1"; COMP_WORDS=(quib --); COMP_CWORD=1; _quib; printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" | sort)
documented=$("$prefix/bin/quib" --help | grep -o -- '--[a-z-]*' | sort -u)
check "the completion offers the options --help documents ($(echo $offered))" \
  "[ -n \"\$offered\" ] && [ \"\$offered\" = \"\$documented\" ]"

# Docks tie the running program's windows to the installed entry by their
# class: what the program really sets, on every window, is what the entry names.
start_desktop
start_quib "$prefix/bin/quib"
entry_file="$prefix/share/applications/org.example.quib.desktop"
wmclass=$(sed -n 's/^StartupWMClass=//p' "$entry_file")
window_class() { xprop -id "$1" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p'; }
if splash=$(window Form1 "$PATIENCE") && wait_until '[ -n "$(entries)" ]' "$PATIENCE"; then
  for id in "$splash" $(entries); do
    class=$(window_class "$id")
    check "window \"$(title_of "$id")\" has the class the desktop entry names ($class = $wmclass)" \
      "[ -n '$wmclass' ] && [ '$class' = '$wmclass' ]"
  done
else
  check "the installed program shows its splash and its taskbar entry" false
fi
kill -TERM "$QUIB_PID" 2>/dev/null

if [ "$failures" -gt 0 ]; then echo "install: $failures failed"; exit 1; fi
echo "install: all checks passed"
