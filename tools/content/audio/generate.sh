#!/usr/bin/env bash
# Writes the game's sound effects and music into <data-dir>/sounds with the
# synthesis tools built in <content-build-dir> (scripts/make-content.sh
# builds them and calls this). Rendering is deterministic: the same sources
# give the same files.
set -euo pipefail
if [[ $# -ne 2 ]]; then
    echo "usage: $0 <content-build-dir> <data-dir>" >&2
    exit 2
fi
tools="$1/audio"
out="$2/sounds"
mkdir -p "$out"
"$tools/make_effects" "$out"
"$tools/make_music" "$out"
