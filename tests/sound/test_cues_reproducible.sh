#!/usr/bin/env bash
# The committed cues are exactly what tools/make-sounds.sh makes: anyone can
# remake them, and an edit to the script shows up as a changed file.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bash "$here/tools/make-sounds.sh" "$out"
status=0
for cue in s_ys1 s_ys2 s_ys3 s_ys4; do
  if ! cmp "$out/$cue.rlk" "$here/assets/sounds/$cue.rlk"; then
    echo "$cue.rlk differs from what tools/make-sounds.sh makes" >&2
    status=1
  fi
done
exit $status
