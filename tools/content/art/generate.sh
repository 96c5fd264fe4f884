#!/usr/bin/env bash
# Draws the game's artwork: the sheets and their manifest sections.tsv go to
# <data-dir>/gfx, the application icon to <data-dir>/icons, a mock-up scene
# for looking at them in place to <content-build-dir>/art/mockup.png.
#
#   tools/content/art/generate.sh <content-build-dir> <data-dir>
set -euo pipefail
if [[ $# -ne 2 ]]; then
    echo "usage: $0 <content-build-dir> <data-dir>" >&2
    exit 2
fi
build="$1"
gfx="$2/gfx"
mkdir -p "$gfx"
# The folder holds only what the tool writes; clear it so no stale sheet stays.
rm -f "$gfx"/*.png "$gfx/sections.tsv"
"$build/art/tinmarch-art" "$gfx" "$build/art/mockup.png"
echo "artwork: $(ls "$gfx" | tr '\n' ' ')"
icons="$2/icons"
mkdir -p "$icons"
rm -f "$icons"/*.png "$icons"/*.svg
"$build/art/tinmarch-icon" "$icons"
echo "icons: $(ls "$icons" | tr '\n' ' ')"
