#!/usr/bin/env bash
# Compiles the level sources in data/levels/ (*.lvl) into the level files the
# game loads (*.dat, committed next to them). The compiler needs the game
# library, so it is built with the game's own build, not the content tools'.
# Usage: generate.sh [<content build folder> <data folder>] (as make-content.sh
# calls every generate step); only the data folder is used.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
data="${2:-data}"
[[ "$data" = /* ]] || data="$root/$data"
build="$root/build/levelc"
cmake -S "$root" -B "$build" -G Ninja -DTINMARCH_TESTS=OFF -DTINMARCH_BENCH=OFF > /dev/null
cmake --build "$build" -j2 --target tinmarch_levelc
"$build/bin/tinmarch_levelc" --all "$data/levels"
