#!/usr/bin/env bash
# Checks the game as a player or a distribution installs it: a stripped
# Release build installed into a scratch prefix passes the desktop, AppStream
# and manual-page checkers, starts headless from another working folder,
# plays a level through a script and writes nothing below the prefix, and
# does all that again after the prefix has moved; the Debian package passes
# lintian without errors and holds the expected files.
#
#   scripts/check-install.sh [<build-dir>]     (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build="${1:-build/release}"
scratch=$(mktemp -d /tmp/tinmarch-install.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

scripts/make-deb.sh "$build"
deb=$(ls "$build"/tinmarch_*.deb)
version=$(dpkg-deb -f "$deb" Version)

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" --strip > /dev/null

# --- the files a desktop and a software centre read
app_id=org.nrvgames.tinmarch
if desktop-file-validate "$prefix/share/applications/$app_id.desktop"; then
    pass "desktop-file-validate"
else
    fail "desktop-file-validate"
fi
if appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" > "$scratch/as.txt" 2>&1; then
    pass "appstreamcli validate"
else
    cat "$scratch/as.txt" >&2
    fail "appstreamcli validate"
fi
# Every screenshot the metainfo names is one of the screen references.
for shot in $(grep -o 'screenshots/[a-z0-9-]*\.png' "$prefix/share/metainfo/$app_id.metainfo.xml"); do
    name=$(basename "$shot" .png)
    [[ -f tests/e2e/reference/$name.tga && -f dist/screenshots/$name.png ]] ||
        fail "metainfo screenshot $name has no reference picture"
done
for page in "$prefix"/share/man/man*/*; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null)
    if [[ -n $warnings ]]; then
        echo "$warnings" >&2
        fail "man --warnings $(basename "$page")"
    fi
done
pass "manual pages"
# The main page names every switch of --help.
help=$("$prefix/bin/tinmarch" --help)
manual=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$prefix/share/man/man6/tinmarch.6.gz" 2>/dev/null)
for switch in $(grep -oE '^ +(-[a-z]|--[a-z-]+|/log:)' <<< "$help"); do
    grep -qF -- "$switch" <<< "$manual" || fail "tinmarch.6 lacks $switch"
done
[[ $("$prefix/bin/tinmarch" --version) == "tinmarch $version" ]] || fail "--version"

# --- the installed program, started headless from another working folder
cat > "$scratch/play.txt" <<'SCRIPT'
# title: Play, then a screenshot of the level
10 move 95 445
11 down left
12 up left
40 keydown F3
42 keyup F3
SCRIPT
run_installed() {
    local where="$1" label="$2"
    local work="$scratch/work-$label" home="$scratch/home-$label"
    mkdir -p "$work"
    touch "$scratch/stamp"
    sleep 1
    local code=0
    (cd "$work" && env -u DISPLAY XDG_DATA_HOME="$home" SDL_VIDEODRIVER=dummy \
        SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
        "$where/bin/tinmarch" --fixed-step 0.02 --frames 60 --script "$scratch/play.txt" \
        --trace > "$scratch/trace-$label.txt") || code=$?
    if [[ $code -ne 0 ]]; then
        fail "$label: exit code $code"
        return
    fi
    grep -q '^Level.Loaded [0-9]* data/level[0-9]*\.dat$' "$scratch/trace-$label.txt" ||
        fail "$label: no level loaded"
    [[ -f "$home/NRV Games/Tinmarch/shot1.tga" ]] || fail "$label: F3's shot not in the user folder"
    written=$(find "$where" "$work" -newer "$scratch/stamp" -not -type d)
    [[ -z $written ]] || fail "$label: wrote below the prefix or into the working folder: $written"
    pass "$label: headless run"
}
run_installed "$prefix" installed
mv "$prefix" "$scratch/moved"
run_installed "$scratch/moved" moved

# --- the Debian package
lintian --fail-on error "$deb" > "$scratch/lintian.txt" 2>&1 || true
cat "$scratch/lintian.txt"
if grep -q '^E:' "$scratch/lintian.txt"; then
    fail "lintian errors"
else
    pass "lintian: no errors"
fi
unpacked="$scratch/deb"
dpkg -x "$deb" "$unpacked"
(cd "$unpacked" && find . -not -type d | sed 's|^\./||' | sort) > "$scratch/files.txt"
expected=(
    usr/bin/tinmarch usr/bin/tinmarch-debug-viewer usr/bin/tinmarch-level-compiler
    usr/games/tinmarch usr/lib/tinmarch/game/libtinmarch_game.so
    usr/lib/tinmarch/plugins/sdl_renderer.so usr/lib/tinmarch/plugins/sdl_sound.so
    usr/lib/tinmarch/plugins/sdl_music.so usr/lib/tinmarch/plugins/sdl_input.so
    usr/lib/tinmarch/plugins/sdl_wininput.so usr/lib/tinmarch/plugins/libtinmarch_audio.so
    usr/share/tinmarch/Tinmarch.assetproject usr/share/tinmarch/data/level1.dat
    usr/share/tinmarch/sounds/title.mid.ogg usr/share/tinmarch/fonts/DejaVuSans.ttf
    usr/share/applications/$app_id.desktop usr/share/metainfo/$app_id.metainfo.xml
    usr/share/icons/hicolor/48x48/apps/tinmarch.png usr/share/icons/hicolor/64x64/apps/tinmarch.png
    usr/share/icons/hicolor/128x128/apps/tinmarch.png
    usr/share/icons/hicolor/256x256/apps/tinmarch.png
    usr/share/icons/hicolor/scalable/apps/tinmarch.svg
    usr/share/man/man6/tinmarch.6.gz usr/share/man/man1/tinmarch-debug-viewer.1.gz
    usr/share/man/man1/tinmarch-level-compiler.1.gz
    usr/share/doc/tinmarch/copyright usr/share/doc/tinmarch/changelog.gz
)
for file in "${expected[@]}"; do
    grep -qxF "$file" "$scratch/files.txt" || fail "package lacks $file"
done
outside=$(grep -v '^usr/' "$scratch/files.txt" || true)
[[ -z $outside ]] || fail "package installs outside /usr: $outside"
for elf in usr/bin/tinmarch usr/bin/tinmarch-debug-viewer usr/bin/tinmarch-level-compiler \
           usr/lib/tinmarch/plugins/sdl_renderer.so; do
    if readelf -S "$unpacked/$elf" | grep -q '\.symtab'; then
        fail "$elf is not stripped"
    fi
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libvorbisfile3 libfreetype6 fonts-dejavu-core; do
    grep -q "$library" <<< "$depends" || fail "Depends lacks $library: $depends"
done
pass "package contents"

if [[ $failures -ne 0 ]]; then
    echo "check-install: $failures failed" >&2
    exit 1
fi
echo "check-install: all passed"
