#!/usr/bin/env bash
# Builds the benchmarks (optimised, no sanitizers) and prints their figures.
# On a machine without a desktop the windows use Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DRB_EDITOR=ON -DRB_BENCH=ON -DRB_SANITIZE=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target startup_editor startup_bare bench_ratios bench_actions
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen

build-bench/bench/bench_ratios build-bench/bench assets/Tile.bmp "${RB_BENCH_ROUNDS:-20}"
echo
build-bench/bench/bench_actions --benchmark_min_time=1
