#!/usr/bin/env bash
# A whole visit of the program under valgrind's memcheck, once for each way
# it ends (Exit at once after the Ok path; the taskbar's Close, in order,
# after the Enter path): scripts/leakcheck.sh <build dir>
# Passes when no block is definitely lost. The suppressions in
# tests/valgrind.supp set aside one-time allocations of libraries (fontconfig,
# D-Bus, the audio client) that they keep for the life of the process;
# each names its library and says why. Run it under scripts/with-pulse.sh.
set -uo pipefail
build=$(cd "${1:?usage: scripts/leakcheck.sh <build dir>}" && pwd)
src=$(cd "$(dirname "$0")/.." && pwd)
bin=$build/tests/tour_tst_tour
cmake --build "$build" --target tour_tst_tour >/dev/null || exit 1
out=$build/leakcheck
mkdir -p "$out"

status=0
for scenario in tour-ok tour-enter; do
    log=$out/$scenario.log
    start=$(date +%s)
    QUIB_CHILD=$scenario QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$out/config \
        valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
        --errors-for-leak-kinds=definite --num-callers=40 \
        --suppressions="$src/tests/valgrind.supp" --gen-suppressions=all \
        --log-file="$log" "$bin" >"$out/$scenario.trace" 2>&1
    rc=$?
    seconds=$(($(date +%s) - start))
    lost=$(sed -n 's/.*definitely lost: \([0-9,]*\) bytes in \([0-9,]*\) blocks.*/\1 bytes in \2 blocks/p' "$log" | tail -1)
    errors=$(sed -n 's/.*ERROR SUMMARY: \([0-9,]*\) errors.*/\1/p' "$log" | tail -1)
    # The tour's own verdict: it ends with "exit 0" and nothing got stuck.
    if [ $rc -ne 0 ] || ! tail -1 "$out/$scenario.trace" | grep -q '^TRACE exit 0$'; then
        echo "$scenario: the tour did not end cleanly under valgrind (exit $rc); see $out/$scenario.trace"
        status=1
    fi
    echo "$scenario: definitely lost ${lost:-0 bytes in 0 blocks}, memcheck errors ${errors:-?}, ${seconds} s"
    if [ "${errors:-1}" != 0 ]; then
        status=1
        grep -E '^==[0-9]+== (Invalid|Conditional|Mismatched|.*definitely lost in loss record)' "$log" | head -20
        echo "  full report: $log"
    fi
done
exit $status
