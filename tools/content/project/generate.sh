#!/usr/bin/env bash
# Writes the asset project data/Tinmarch.assetproject and the text base
# data/text/Tinmarch.textbase from the artwork manifest, the GUI documents in
# data/gui/ and the texts in data/text/gui.tsv (see make_project.py).
#
#   tools/content/project/generate.sh [<content-build-dir>] <data-dir>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
data="${2:-${1:-data}}"
python3 "$here/make_project.py" "$data"
echo "asset project: $data/Tinmarch.assetproject, $data/text/Tinmarch.textbase"
