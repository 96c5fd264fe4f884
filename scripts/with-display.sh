#!/usr/bin/env bash
# Runs a command on a private Xvfb display of its own (1024 x 768, 24 bits).
# Tests that need a real window run side by side this way: each has its own
# screen, focus and window stack, and no display number is guessed, since
# Xvfb picks a free one itself (-displayfd).
# usage: with-display.sh COMMAND [ARGUMENT...]
set -uo pipefail
work=$(mktemp -d)
xvfb=
cleanup() {
    if [[ -n "$xvfb" ]]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do
    if [[ -s "$work/display" ]]; then
        break
    fi
    if ! kill -0 "$xvfb" 2>/dev/null; then
        break
    fi
    sleep 0.05
done
display=$(tr -d '\n' <"$work/display")
if [[ -z "$display" ]]; then
    echo "with-display.sh: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$display"
export TINMARCH_TEST_DISPLAY=1
"$@"
