#!/usr/bin/env bash
# Runs every fuzzer for longer than the test command does: scripts/fuzz.sh [seconds each]
# (default 300). Inputs that crash are left as crash-* files in build-fuzz/tests/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}

scripts/setup.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j "$(nproc)"
cd build-fuzz/tests/fuzz
for fuzzer in fuzz_intfield fuzz_roundtrip fuzz_mapreader fuzz_tile fuzz_solver; do
    echo "== $fuzzer for ${seconds}s"
    "./$fuzzer" -max_total_time="$seconds" -print_final_stats=1 "corpus/$fuzzer" "../../../tests/fuzz/corpus/$fuzzer"
done
