#!/usr/bin/env bash
# Runs one fuzz target for a few seconds on a scratch copy of its seed corpus.
# usage: run-fuzzer.sh <fuzzer> <seconds> [seed-dir]
set -euo pipefail
fuzzer=$1
seconds=$2
seeds=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
if [[ -n "$seeds" && -d "$seeds" ]]; then
    cp -r "$seeds"/. "$work/corpus/"
fi
cd "$work"
exec "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=2048 \
    -timeout=10 corpus
