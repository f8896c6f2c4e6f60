#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build (cmake -DSUITE_FUZZ=ON) for a short while, a few at a
# time, and fails when any of them finds a crash, a hang or a sanitizer report, printing the
# report and how to reproduce it.
#
#   scripts/run_fuzz.sh BUILD_DIR [NAME...]     NAME as in fuzz/NAME_fuzz.cpp; default: all
#
# A target runs for the seconds on its "// fuzz-seconds: N" line, else 30. Environment:
#   SUITE_FUZZ_SECONDS  seconds for every target, overriding their own (a quick local check)
#   SUITE_FUZZ_JOBS     targets run at the same time (default 2, one per core of a CI machine)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: run_fuzz.sh BUILD_DIR [NAME...]}" && pwd)
shift
jobs=${SUITE_FUZZ_JOBS:-2}
work=$build/fuzz-runs
mkdir -p "$work"

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for src in "$root"/fuzz/*_fuzz.cpp; do
        [ -e "$src" ] || continue
        names+=("$(basename "$src" _fuzz.cpp)")
    done
fi
if [ ${#names[@]} -eq 0 ]; then
    echo "run_fuzz: no fuzz targets in $root/fuzz" >&2
    exit 1
fi

# Leaks count as findings; a report ends the run at once with the input kept.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

seconds_of() {
    local src=$root/fuzz/$1_fuzz.cpp line
    if [ -n "${SUITE_FUZZ_SECONDS:-}" ]; then
        echo "$SUITE_FUZZ_SECONDS"
        return
    fi
    line=$(grep -m1 -E '^// fuzz-seconds:[[:space:]]*[0-9]+' "$src" || true)
    if [ -n "$line" ]; then
        echo "${line##*:}" | tr -d '[:space:]'
    else
        echo 30
    fi
}

# run_one NAME: fuzzes one target; its log, new inputs and findings stay under $work.
run_one() {
    local name=$1 exe=$build/fuzz/$1_fuzz seconds corpus=$work/corpus/$1
    local artifacts=$work/artifacts/$1 log=$work/$1.log rc=0
    seconds=$(seconds_of "$name")
    mkdir -p "$corpus"
    rm -rf "$artifacts"
    mkdir -p "$artifacts"
    local seeds=()
    [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
    if [ ! -x "$exe" ]; then
        echo "run_fuzz: $exe was not built" >"$log"
        echo 1 >"$work/$name.rc"
        return
    fi
    # New inputs go to the build's corpus, never into the seeds of the repository. A single input
    # taking 10 s is a hang; the outer limit catches a run that never ends.
    timeout --signal=KILL $((seconds + 120)) "$exe" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}" \
        >"$log" 2>&1 || rc=$?
    echo "$rc" >"$work/$name.rc"
}

running=0
for name in "${names[@]}"; do
    if [ ! -f "$root/fuzz/${name}_fuzz.cpp" ]; then
        echo "run_fuzz: no fuzz/${name}_fuzz.cpp" >&2
        exit 1
    fi
    rm -f "$work/$name.rc"
    echo "fuzzing $name for $(seconds_of "$name") s"
    run_one "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait

failed=()
for name in "${names[@]}"; do
    rc=$(cat "$work/$name.rc" 2>/dev/null || echo 1)
    log=$work/$name.log
    if [ "$rc" -eq 0 ]; then
        echo "$name: $(grep -m1 -E '^Done [0-9]+ runs' "$log" || echo 'done'), no finding"
        continue
    fi
    failed+=("$name")
    echo
    echo "==== $name FAILED (exit $rc)"
    [ "$rc" -eq 137 ] && echo "the run did not end: killed after its time limit"
    echo "---- end of its log ($log)"
    tail -n 60 "$log"
    for input in "$work/artifacts/$name"/*; do
        [ -e "$input" ] || continue
        echo "---- reproducer: $input ($(stat -c %s "$input") bytes)"
        od -A d -t x1z -v "$input" | head -n 40
        echo "---- base64: $(base64 -w0 "$input" | head -c 4000)"
        echo "---- run again: $build/fuzz/${name}_fuzz $input"
    done
done

echo
[ ${#failed[@]} -ne 0 ] && echo "failed: ${failed[*]}"
echo "fuzz: $((${#names[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
