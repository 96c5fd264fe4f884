#!/usr/bin/env bash
# The share of one core Tinmarch uses on each screen, beside what the peer
# measurement (measure.sh) takes at the title: each screen is reached by an
# input script on a private Xvfb display, then the process's CPU time is read
# over 15 s. Prints one line a screen and the median of the runs.
# usage: scripts/measure-screens.sh [RUNS] [TINMARCH_BIN_DIR]   (defaults: 3, build/release/bin)
set -euo pipefail
runs=${1:-3}
bin=$(cd "${2:-build/release/bin}" && pwd)
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=$display SDL_AUDIODRIVER=dummy
tick=$(getconf CLK_TCK)

# Frame passes run at the display's refresh, so frame 60 is about a second in.
click() { printf '%d move %d %d\n%d down left\n%d up left\n' "$1" "$2" "$3" $(($1 + 1)) $(($1 + 2)); }
script() {
    case $1 in
    title) : ;;
    options) click 60 395 444 ;;
    editor) click 60 245 444 ;;
    play) click 60 95 444 ;;
    marching) click 60 95 444; click 180 585 459 ;;
    paused) click 60 95 444; click 180 585 459; echo "240 key P" ;;
    esac
}

measure() { # screen -> percent of one core
    local home; home=$(mktemp -d -p "$work")
    script "$1" >"$work/$1.txt"
    (cd "$bin" && HOME=$home XDG_DATA_HOME=$home exec ./tinmarch --script "$work/$1.txt") >/dev/null 2>&1 &
    local pid=$!
    sleep 8
    local c0 t0 c1 t1
    c0=$(awk '{print $14 + $15}' "/proc/$pid/stat"); t0=$(date +%s.%N)
    sleep 15
    c1=$(awk '{print $14 + $15}' "/proc/$pid/stat"); t1=$(date +%s.%N)
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo "scale=1; ($c1 - $c0) * 100 / $tick / ($t1 - $t0)" | bc
}

for screen in title options editor play marching paused; do
    values=()
    for _ in $(seq "$runs"); do values+=("$(measure "$screen")"); done
    median=$(printf '%s\n' "${values[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}')
    echo "$screen cpu_pct=$median (runs: ${values[*]})"
done
