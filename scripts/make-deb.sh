#!/usr/bin/env bash
# Builds the Debian package from a stripped Release build and prints where it
# is and how much it installs.
#
#   scripts/make-deb.sh [<build-dir>]     (default build/release, as play.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTINMARCH_TESTS=OFF -DTINMARCH_BENCH=OFF > /dev/null
cmake --build "$build"
rm -f "$build"/tinmarch_*.deb
(cd "$build" && cpack -G DEB > /dev/null)
deb=$(ls "$build"/tinmarch_*.deb)

# The bytes the package puts on the disk: its files and links as listed.
bytes=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sum += $3 } END { print sum + 0 }')
goal=$((5 * 1024 * 1024))
echo "Package: $deb"
awk -v b="$bytes" -v g="$goal" 'BEGIN {
    printf "Installed size: %d KiB (%.2f MiB; goal below 5 MiB: %s)\n",
           b / 1024, b / 1048576, b < g ? "met" : "NOT met" }'
# The control field counts whole disk blocks of the packing tree (du), so it
# is a little larger than the bytes.
echo "Installed-Size field: $(dpkg-deb -f "$deb" Installed-Size) KiB"
