#!/usr/bin/env bash
# Runs every fuzz target for a bounded time and prints what each did:
#   fuzz/run.sh <fuzz build dir> [seconds per target]
# Seeds come from the shipped pictures and cues, the picture fixtures of the
# tests, and small wave files in every coding the decoder takes (made here
# with sox). Inputs that find new paths are kept in <build>/corpus between
# runs; a crash, hang or leak is saved in <build>/found and fails the run.
# Run it under scripts/with-pulse.sh, so the wave target reaches the output.
set -uo pipefail
build=$(cd "${1:?usage: fuzz/run.sh <fuzz build dir> [seconds]}" && pwd)
seconds=${2:-60}
src=$(cd "$(dirname "$0")/.." && pwd)
seeds=$build/seeds corpus=$build/corpus found=$build/found logs=$build/logs
rm -rf "$seeds" "$logs"
mkdir -p "$seeds" "$corpus" "$found" "$logs"

# A picture record as the picture controls carry it: tag length, tag,
# 32-bit little-endian byte count, bytes.
record() {
    local tag=$1 file=$2 n
    n=$(stat -c %s "$file")
    printf "\\x$(printf %02x ${#tag})%s" "$tag"
    printf "\\x$(printf %02x $((n & 255)))\\x$(printf %02x $((n >> 8 & 255)))"
    printf "\\x$(printf %02x $((n >> 16 & 255)))\\x$(printf %02x $((n >> 24 & 255)))"
    cat "$file"
}

for t in jpeg record bitmap icon wave gatepassword; do mkdir -p "$seeds/$t" "$corpus/$t"; done
cp "$src"/assets/pictures/*.jpg "$src"/tests/fixtures/pictures/*.jpg "$seeds/jpeg/"
cp "$src"/assets/pictures/*.bmp "$seeds/bitmap/"
cp "$src"/assets/pictures/*.ico "$seeds/icon/"
for f in "$src"/assets/pictures/*; do
    case $f in
    *.jpg) record TJPEGImage "$f" ;;
    *.bmp) record TBitmap "$f" ;;
    *.ico) record TIcon "$f" ;;
    *) continue ;;
    esac >"$seeds/record/$(basename "$f").rec"
done
cp "$src"/assets/sounds/*.rlk "$seeds/wave/"
if command -v sox >/dev/null; then
    for coding in pcm16:"-e signed-integer -b 16" pcm8:"-e unsigned-integer -b 8" \
        pcm24:"-e signed-integer -b 24" pcm32:"-e signed-integer -b 32" float:"-e floating-point -b 32" \
        msadpcm:"-e ms-adpcm" imaadpcm:"-e ima-adpcm" ulaw:"-e u-law" alaw:"-e a-law" gsm:"-e gsm-full-rate"; do
        # shellcheck disable=SC2086
        sox -r 8000 -c 1 -n ${coding#*:} "$seeds/wave/tone-${coding%%:*}.wav" synth 0.05 sine 440 2>/dev/null || true
    done
    sox -r 22050 -c 2 -n -e signed-integer -b 16 "$seeds/wave/stereo.wav" synth 0.05 sine 440 2>/dev/null || true
fi

# GatePassword values: the shipped hash, and the forms the README and the
# common tools write. The hash is the program's own and the word the tests'
# (the one line each that holds them).
shipped=$(sed -n 's/^ *"\(\$argon2id\$[^"]*\)";$/\1/p' "$src/settings/GatePassword.cpp")
word=$(sed -n 's/^inline constexpr char ShippedWordUtf8\[\] = "\(.*\)";$/\1/p' "$src/tests/support/ShippedWord.h")
if [ -z "$shipped" ] || [ -z "$word" ]; then
    echo "fuzz/run.sh: the shipped hash or word was not found where it is kept" >&2
    exit 1
fi
printf %s "$shipped" >"$seeds/gatepassword/shipped"
printf %s "${shipped/m=19456,t=2,p=1/m=8,t=1,p=1}" >"$seeds/gatepassword/cheap"
printf %s "${shipped/p=1/p=4}" >"$seeds/gatepassword/four-lanes"
printf %s "${shipped/argon2id/argon2i}" >"$seeds/gatepassword/argon2i"
printf %s "$word" >"$seeds/gatepassword/plain"
printf %s '$2y$10$QeT9zTl1d7gSxvzqK8CEUeWbGJcl6kXgVb3XvQf0hRZJz5Tq5hD6y' >"$seeds/gatepassword/bcrypt"

failed=0
summary=()
for t in jpeg record bitmap icon wave gatepassword; do
    bin=$build/fuzz/fuzz_$t
    log=$logs/$t.log
    echo "== fuzz_$t: $seconds s, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
    # A bitmap costs what its pixels cost, and libFuzzer would grow inputs
    # to the largest seed (Form6's picture, 596 KB, 200 000 pixels); 16 KB
    # holds a whole thumbnail and reaches every reader, at many times the
    # pace. The other targets keep libFuzzer's own choice.
    extra=()
    case $t in
    bitmap) extra=(-max_len=16384) ;;
    esac
    # -rss_limit_mb: a picture that would need gigabytes is a finding, not
    # a machine brought to its knees. -timeout: one input taking more than
    # 10 s is a hang.
    "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${extra[@]}" \
        -artifact_prefix="$found/$t-" "$corpus/$t" "$seeds/$t" >"$log" 2>&1
    rc=$?
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    units=$(ls "$corpus/$t" | wc -l)
    # The machine's load over the last 5 minutes as the target ends: the
    # pace of a run on a shared machine says little without it.
    load=$(cut -d' ' -f2 /proc/loadavg)
    if [ $rc -ne 0 ]; then
        failed=1
        grep -E 'ERROR|broken promise|SUMMARY|Test unit written' "$log" | head -20
        summary+=("$(printf '%-12s %12s %8s %6s %7s %6s  FAILED (rc %d, see %s)' "fuzz_$t" "${execs:-?}" "${rate:-?}" "${cov:-?}" "$units" "$load" $rc "$log")")
    else
        summary+=("$(printf '%-12s %12s %8s %6s %7s %6s  clean' "fuzz_$t" "${execs:-?}" "${rate:-?}" "${cov:-?}" "$units" "$load")")
    fi
done

echo
printf '%-12s %12s %8s %6s %7s %6s\n' target executions exec/s cov corpus load5
printf '%s\n' "${summary[@]}"
exit $failed
