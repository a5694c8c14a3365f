#!/usr/bin/env bash
# Sets up, builds and runs every test: once plainly, once under AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the run, then the fuzzers for a bounded
# number of inputs each. The builds are the presets of CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh fuzz
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

for preset in plain sanitize fuzz; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    dir=build
    [ "$preset" = plain ] || dir="build-$preset"
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
done
