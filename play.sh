#!/usr/bin/env bash
# Builds Tinmarch and starts it. Arguments are passed on to the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --game-only
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTINMARCH_TESTS=OFF -DTINMARCH_BENCH=OFF > /dev/null
cmake --build build/release
if [[ -x build/release/bin/tinmarch ]]; then
    exec build/release/bin/tinmarch "$@"
fi
echo "Built. The game itself is not playable yet."
