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
# Line tables only (-g1): sanitizer reports and stack traces keep their files and lines, and the
# compiler spends 20-40 % less time per file than with full debug information (-g).
line_tables=-g1

echo "== format check"
suite_check_format

echo "== window headers"
suite_check_window_headers

echo "== normal build"
suite_build "$SUITE_ROOT/build" RelWithDebInfo -DSUITE_WERROR=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $line_tables -DNDEBUG"
suite_check_test_names "$SUITE_ROOT/build"
ctest --test-dir "$SUITE_ROOT/build" --output-on-failure -j "$jobs"

echo "== fuzzing (libFuzzer, ASan + UBSan)"
suite_build_fuzz "$SUITE_ROOT/build-fuzz"
"$SUITE_ROOT/scripts/run_fuzz.sh" "$SUITE_ROOT/build-fuzz"

echo "== sanitizer build (ASan + UBSan)"
suite_build "$SUITE_ROOT/build-asan" Debug -DSUITE_SANITIZE=ON -DSUITE_BENCH=OFF -DSUITE_WERROR=ON \
    -DCMAKE_CXX_FLAGS_DEBUG="$line_tables"
ctest --test-dir "$SUITE_ROOT/build-asan" --output-on-failure -j "$jobs"
