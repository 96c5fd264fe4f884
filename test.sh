#!/usr/bin/env bash
# Builds and runs every test: formatting, a g++ build with its tests, a clang
# build with its tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# and a short run of every fuzz target. Stops at the first failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

jobs=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1
# A second run on the same machine, or a clone in another folder, rebuilds
# little: compilations are cached by their paths relative to this folder.
if command -v ccache > /dev/null; then
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
    export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0

# Each stage prints its time when it ends, and the last line sums them up.
started=$SECONDS
stage=
stage_started=$SECONDS
times=()
end_stage() {
    if [[ -n "$stage" ]]; then
        local took=$((SECONDS - stage_started))
        printf -- '--- %s: %d min %02d s\n' "$stage" $((took / 60)) $((took % 60))
        times+=("$(printf '%4d s  %s' "$took" "$stage")")
    fi
}
step() {
    end_stage
    stage=$*
    stage_started=$SECONDS
    printf '\n=== %s ===\n' "$*"
}

step "formatting"
scripts/check-format.sh

step "g++ build"
cmake -S . -B build/gcc -G Ninja -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
    -DTINMARCH_WERROR=ON > /dev/null
cmake --build build/gcc -j "$jobs"
step "g++ tests"
ctest --test-dir build/gcc -j "$jobs" --label-exclude xvfb
step "g++ tests in real windows"
# Each test in a real window starts an Xvfb display of its own.
ctest --test-dir build/gcc -j "$jobs" --label-regex xvfb --no-tests=ignore

step "install and Debian package"
scripts/check-install.sh

step "clang build with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DTINMARCH_WERROR=ON -DTINMARCH_SANITIZE=ON \
    -DTINMARCH_BENCH=OFF > /dev/null
cmake --build build/asan -j "$jobs"
step "tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --test-dir build/asan -j "$jobs" --label-exclude xvfb
step "tests in real windows under the sanitizers"
ctest --test-dir build/asan -j "$jobs" --label-regex xvfb --no-tests=ignore

step "fuzz targets: build"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINMARCH_WERROR=ON -DTINMARCH_FUZZ=ON \
    -DTINMARCH_TESTS=OFF > /dev/null
cmake --build build/fuzz -j "$jobs"
step "fuzz targets: runs"
ctest --test-dir build/fuzz -j "$jobs" --label-regex fuzz

end_stage
printf '\n=== stage times ===\n'
printf '%s\n' "${times[@]}"
total=$((SECONDS - started))
printf 'all tests passed in %d min %02d s\n' $((total / 60)) $((total % 60))
