#!/usr/bin/env bash
# Prints the benchmark figures: bench/run.sh <build dir>
set -euo pipefail
build=${1:-build}
cmake --build "$build" --target jpeg_bench startup_bench gate_bench tour_bench
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
echo "== JPEG decoding: TJPEGImage against libjpeg alone, same bytes, same settings"
"$build/bench/jpeg_bench" --benchmark_min_time=0.5
echo
echo "== Start to first splash paint (medians of ${RUNS:-11} runs), offscreen"
"$build/bench/startup_bench" "${RUNS:-11}"
echo
echo "== Start to first splash paint (medians of ${RUNS:-11} runs), on Xvfb + openbox: mapped, painted, the server's round trip done"
bash "$(dirname "$0")/../tests/x11/with-x.sh" "$build/bench/startup_bench" "${RUNS:-11}"
echo
echo "== One gate check: the typed text verified against the shipped Argon2id hash (19 MiB, 2 passes)"
"$build/bench/gate_bench" --benchmark_min_time=0.5
echo
echo "== A whole visit: screen changes to their next frame, peak memory with every picture decoded, idle processor time and wake-ups"
"$build/bench/tour_bench" "${ROUNDS:-20}"
