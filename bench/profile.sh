#!/usr/bin/env bash
# Profiles start-up to the first splash paint, the program beside the bare Qt
# program of its shape and the one-window floor (the children of
# startup_bench, which end at that paint), offscreen:
#   bench/profile.sh [build dir, default build-bench] [output dir]
# Writes into the output dir (default <build dir>/profile):
#   <who>.callgrind, <who>.callgrind.txt  instructions by function, inclusive
#   <who>.heaptrack.zst, <who>.heap.txt   heap allocations by caller, peak
#   <who>.smaps                           every mapping's resident size at the paint
#   <who>.perf.txt                        where the time goes, by library (cpu-clock samples)
# Instruction counts and peak memory are what to attribute by on a shared
# machine; the time samples are as noisy as the machine.
set -euo pipefail
build=${1:-build-bench}
out=${2:-$build/profile}
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/../scripts/setup.sh" valgrind heaptrack linux-perf
cmake --build "$build" --target startup_bench
mkdir -p "$out"
bench=$build/bench/startup_bench
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} QUIB_BENCH_PROFILING=1

for who in quib bare floor; do
  valgrind --tool=callgrind --callgrind-out-file="$out/$who.callgrind" "$bench" --child "$who" >/dev/null 2>&1
  callgrind_annotate --inclusive=yes --threshold=99 "$out/$who.callgrind" >"$out/$who.callgrind.txt"

  heaptrack -o "$out/$who.heaptrack" "$bench" --child "$who" >/dev/null 2>&1
  heaptrack_print --print-peaks 1 --print-allocators 0 --print-temporary 0 --print-leaks 0 \
    --peak-limit 40 "$out/$who.heaptrack".*zst >"$out/$who.heap.txt"

  QUIB_BENCH_SMAPS="$out/$who.smaps" "$bench" --child "$who" >/dev/null

  perf record -q -e cpu-clock -F 20000 -g -o "$out/$who.perf" "$bench" --child "$who" >/dev/null 2>&1
  perf report -i "$out/$who.perf" --no-children --sort dso --stdio 2>/dev/null >"$out/$who.perf.txt"
done

# The totals: instructions to the paint, peak heap, resident at the paint.
for who in quib bare floor; do
  ir=$(sed -n 's/^\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p' "$out/$who.callgrind.txt")
  heap=$(sed -n 's/^peak heap memory consumption: *//p' "$out/$who.heap.txt")
  rss=$(awk '/^Rss:/ { kb += $2 } END { printf "%.1f MB", kb / 1024 }' "$out/$who.smaps")
  printf '%-6s instructions %s, peak heap %s, resident at the paint %s\n' "$who" "$ir" "$heap" "$rss"
done
echo "profiles in $out"
