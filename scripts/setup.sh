#!/usr/bin/env bash
# Installs the Debian packages the editor and its tests need; quick when all are there.
# "scripts/setup.sh fuzz" adds clang and libFuzzer for the fuzz targets; "scripts/setup.sh bench"
# adds the Z3 solver that the solver benchmark compares against (never a dependency of the editor).
set -euo pipefail

packages=(
    cmake g++ make
    libgtest-dev libbenchmark-dev
    libcadical-dev
    qt6-base-dev qt6-svg-dev libqt6opengl6-dev qt6-qpa-plugins qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
    fonts-dejavu-core fonts-dejavu-extra fonts-wine
    desktop-file-utils appstream
)
if [ "${1:-}" = fuzz ]; then
    packages+=(clang-14 libfuzzer-14-dev libclang-rt-14-dev)
fi
if [ "${1:-}" = bench ]; then
    packages+=(libz3-dev valgrind)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
