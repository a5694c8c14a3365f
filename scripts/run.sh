#!/usr/bin/env bash
# Sets up, builds and starts the editor in the folder work/, where it finds Tile.bmp
# and writes map.RBM.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset plain >/dev/null
cmake --build build -j "$(nproc)" --target raybench2

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "raybench2 needs a desktop: neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
    exit 1
fi

mkdir -p work
[ -e work/Tile.bmp ] || cp assets/Tile.bmp work/Tile.bmp   # a designer's own picture stays
cd work
exec ../build/editor/raybench2
