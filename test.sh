#!/usr/bin/env bash
# Sets up what is missing, checks the formatting, builds with warnings as errors and runs every
# test in a normal build, runs each libFuzzer target of fuzz/ briefly, then runs every test again
# under AddressSanitizer + UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -euo pipefail
SUITE_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$SUITE_ROOT/scripts/setup.sh"
source "$SUITE_ROOT/scripts/checks.sh"

suite_install_packages

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=$(nproc)

echo "== format check"
suite_check_format

echo "== normal build"
suite_build "$SUITE_ROOT/build" RelWithDebInfo -DSUITE_WERROR=ON
suite_check_test_names "$SUITE_ROOT/build"
ctest --test-dir "$SUITE_ROOT/build" --output-on-failure -j "$jobs"

echo "== fuzzing (libFuzzer, ASan + UBSan)"
suite_build_fuzz "$SUITE_ROOT/build-fuzz"
"$SUITE_ROOT/scripts/run_fuzz.sh" "$SUITE_ROOT/build-fuzz"

echo "== sanitizer build (ASan + UBSan)"
suite_build "$SUITE_ROOT/build-asan" Debug -DSUITE_SANITIZE=ON -DSUITE_BENCH=OFF -DSUITE_WERROR=ON
ctest --test-dir "$SUITE_ROOT/build-asan" --output-on-failure -j "$jobs"
