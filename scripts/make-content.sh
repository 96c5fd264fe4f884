#!/usr/bin/env bash
# Regenerates every generated file of the game's content under data/: the
# artwork, the sound effects and the music. The results are committed, so
# players never need to run this.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config libpng-dev zlib1g-dev libvorbis-dev libogg-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    sudo=(); [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S tools/content -B build/content -G Ninja > /dev/null
cmake --build build/content

for step in tools/content/*/generate.sh; do
    echo "--- ${step}"
    "$step" build/content data
done
