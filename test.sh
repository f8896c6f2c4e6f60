#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: once in a normal build and once under
# AddressSanitizer + UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -euo pipefail
SUITE_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$SUITE_ROOT/scripts/setup.sh"

suite_install_packages

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=$(nproc)

echo "== normal build"
suite_build "$SUITE_ROOT/build" RelWithDebInfo
ctest --test-dir "$SUITE_ROOT/build" --output-on-failure -j "$jobs"

echo "== sanitizer build (ASan + UBSan)"
suite_build "$SUITE_ROOT/build-asan" Debug -DSUITE_SANITIZE=ON -DSUITE_BENCH=OFF
ctest --test-dir "$SUITE_ROOT/build-asan" --output-on-failure -j "$jobs"
