#!/bin/sh
# Builds the benchmarks in build/bench (Release) and runs the engine cases:
# ns per stereo frame at 44.1 kHz, 32-frame chunks, per quality and style.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVQX_BUILD_BENCH=ON -DVQX_BUILD_TESTS=OFF -DVQX_BUILD_HOST=OFF >/dev/null
cmake --build build/bench -j4 --target vqx_bench
exec build/bench/bench/vqx_bench --benchmark_filter="${1:-engineChunks|halfBandStages}" \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_min_time=0.5
