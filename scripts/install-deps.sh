#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, but only
# those that are missing, so a prepared machine pays nothing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache
    libsdl2-dev libvorbis-dev libfreetype-dev libx11-dev libxext-dev
    libpng-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libtinyxml2-dev libstb-dev
    clang clang-format libclang-rt-14-dev
    xvfb xauth fonts-dejavu-core
    desktop-file-utils appstream man-db lintian
)
if [[ "${1:-}" == "--game-only" ]]; then
    packages=(build-essential cmake ninja-build pkg-config
              libsdl2-dev libvorbis-dev libfreetype-dev libx11-dev libxext-dev libpng-dev zlib1g-dev
              fonts-dejavu-core)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
