#!/usr/bin/env bash
# Builds the benchmarks (optimised, no sanitizers) and prints their figures.
# On a machine without a desktop the windows use Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh bench
cmake --preset bench >/dev/null
cmake --build build-bench -j "$(nproc)" --target startup_editor startup_bare bench_ratios bench_actions \
    bench_trace_checks bench_solve bench_solver_families bench_startup_big_map bench_map_reading bench_generate bench_generate_window bench_render bench_pack
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen

build-bench/bench/bench_ratios build-bench/bench assets/Tile.bmp "${RB_BENCH_ROUNDS:-20}"

# Instructions to first paint, counted by callgrind: the same on every run of the same build,
# whatever else the machine is doing.
scratch=$(mktemp -d)
cp assets/Tile.bmp "$scratch/"
count() { (cd "$scratch" && valgrind --tool=callgrind --callgrind-out-file="$scratch/out" "$@" >/dev/null 2>&1 \
           && sed -n 's/^totals: //p' "$scratch/out"); }
editor=$(count "$PWD/build-bench/bench/startup_editor")
bare=$(count "$PWD/build-bench/bench/startup_bare")
label=$(count "$PWD/build-bench/bench/startup_bare" label)
rm -rf "$scratch"
echo
echo "instructions to first paint: editor $editor, bare window $bare ($(awk "BEGIN{printf \"%.2f\", $editor/$bare}")x), window with a label $label ($(awk "BEGIN{printf \"%.2f\", $editor/$label}")x)"
echo
build-bench/bench/bench_actions --benchmark_min_time=1

# Start-up with a large map.RBM from the previous run (scratch files on the build's disk).
echo
build-bench/bench/bench_startup_big_map build-bench/bench/startup_editor assets/Tile.bmp build-bench ${RB_BENCH_MAP_MB:-0 200 600}

# The rules library: trace and checks of the largest level, then Solve on generated levels side
# by side with Z3 (RB_BENCH_LEVELS levels; every RB_BENCH_Z3_EVERY-th of them also through Z3).
echo
build-bench/bench/bench_trace_checks --benchmark_min_time=1
echo
build-bench/bench/bench_solve "${RB_BENCH_LEVELS:-1000}" "${RB_BENCH_Z3_EVERY:-5}"
# The solver's hardest levels (a fixed list of seeds) beside Z3.
echo
build-bench/bench/bench_solver_families --hard --z3 100

# Reading a 64 MiB map file of about 900,000 small levels (made in a temporary folder): the
# checker plain and with --json, and the editor's open.
echo
build-bench/bench/bench_map_reading

# The generator and the grader: one unique 8 x 8 level per mode and grade, and grading.
echo
build-bench/bench/bench_generate "${RB_BENCH_GENERATE_SEEDS:-10}" "${RB_BENCH_GRADE_LEVELS:-1000}"
# The generator by board size and grade over modes 2, 5, 7 and 9, one to four lasers and the sector
# rules, with what is refused or not met in time (bench/README.md).
echo
build-bench/bench/bench_generate --by-size "${RB_BENCH_BY_SIZE_SETTINGS:-24}" "${RB_BENCH_BY_SIZE_SECONDS:-2}"

# The window while the generate dialog searches for a level (5 s): the longest the window's thread
# went without handling events.
echo
build-bench/bench/bench_generate_window 5

# The renderer: 10,000 thumbnails and a 100-level booklet.
echo
build-bench/bench/bench_render

# The level pack at 10,000 levels: opening until the list is painted, a delete, a move and a save
# in place against a plain write of the same bytes, and the pack's memory.
echo
build-bench/bench/bench_pack
