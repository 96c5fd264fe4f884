#!/usr/bin/env bash
# Fails when a source folder includes a header of a folder above it: each
# folder may include only itself and the folders listed for it here (the
# layering of CONTRIBUTING.md, with what they reach through those).
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
    [platform]="platform"
    [core]="core platform"
    [util]="util platform"
    [support]="support core util platform"
    [Common]="Common core util platform"
    [plugins]="plugins Common core util platform"
    [assets]="assets plugins Common core util support platform"
    [input]="input core util support platform"
    [gui]="gui core util support plugins assets input Common platform"
    [framework]="framework gui input assets plugins Common support util core platform"
)

status=0
for folder in "${!allowed[@]}"; do
    while IFS=: read -r file line include; do
        top=${include%%/*}
        if [[ " ${allowed[$folder]} " != *" $top "* ]]; then
            echo "$file:$line: $folder/ includes $include, a folder above it"
            status=1
        fi
    done < <(grep -rnoE '^#include "[A-Za-z]+/[^"]+"' "$folder" --include='*.h' --include='*.cpp' |
             sed -E 's/#include "([^"]+)"/\1/')
done
exit $status
