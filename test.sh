#!/usr/bin/env bash
# Builds and runs every test: formatting, a g++ build with its tests, a clang
# build with its tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# and a short run of every fuzz target. Stops at the first failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

jobs=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0

step() { printf '\n=== %s ===\n' "$*"; }

step "formatting"
scripts/check-format.sh

step "g++ build and tests"
cmake -S . -B build/gcc -G Ninja -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
    -DTINMARCH_WERROR=ON > /dev/null
cmake --build build/gcc -j "$jobs"
ctest --test-dir build/gcc -j "$jobs" --label-exclude xvfb
TINMARCH_TEST_DISPLAY=1 xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir build/gcc -j 1 --label-regex xvfb \
    --no-tests=ignore

step "clang build and tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DTINMARCH_WERROR=ON -DTINMARCH_SANITIZE=ON \
    -DTINMARCH_BENCH=OFF > /dev/null
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan -j "$jobs" --label-exclude xvfb
TINMARCH_TEST_DISPLAY=1 xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir build/asan -j 1 --label-regex xvfb \
    --no-tests=ignore

step "fuzz targets"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINMARCH_WERROR=ON -DTINMARCH_FUZZ=ON \
    -DTINMARCH_TESTS=OFF > /dev/null
cmake --build build/fuzz -j "$jobs"
ctest --test-dir build/fuzz -j "$jobs" --label-regex fuzz

step "all tests passed"
