#!/usr/bin/env bash
# Sets up what is missing, builds, and starts VKT on a line of emulated supplies.
# ./run.sh trimwell: starts Trimwell on one emulated 20 V / 10 A supply that has lost its
# calibration; type "open" or "short" (and the emulator's other commands) in this terminal to
# set the supply's output terminals.
set -euo pipefail
program=${1:-VKT}
case "$program" in
VKT | trimwell) ;;
*)
    echo "usage: ./run.sh [trimwell]" >&2
    exit 2
    ;;
esac
SUITE_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$SUITE_ROOT/scripts/setup.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
    echo "Start it from a desktop session, or under a virtual X server: xvfb-run ./run.sh" >&2
    exit 1
fi

suite_install_packages
suite_build "$SUITE_ROOT/build" RelWithDebInfo

line_dir=$(mktemp -d "${TMPDIR:-/tmp}/vkt-line.XXXXXX")
if [ "$program" = trimwell ]; then
    # One supply at address 00 whose every voltage cell is 30 counts and every current cell 10
    # counts low: each calibration point reads outside its band until recalibrated. The emulator
    # reads its commands from this terminal ("short", "open", "show"); its first line of output
    # is the device it serves.
    echo "Type \"short\" or \"open\" here to set the supply's output terminals."
    "$SUITE_ROOT/build/emulators/supply-emulator" \
        --supply 00:20V/10A,cells=-30/-10 \
        --link "$line_dir/com1" <&0 &
else
    # Three emulated supplies on one pseudo-terminal; COM1 names it through a link.
    "$SUITE_ROOT/build/emulators/supply-emulator" \
        --supply 00:20V/10A,v=12.0,i=1.5,load=10,out=on \
        --supply 05:60V/3.3A \
        --supply 13:40V/5A,uvl=41 \
        --link "$line_dir/com1" >"$line_dir/emulator.out" 2>&1 </dev/null &
fi
emulator_pid=$!
vkt_pid=
stop_line() {
    [ -n "$vkt_pid" ] && kill "$vkt_pid" 2>/dev/null || true
    kill "$emulator_pid" 2>/dev/null || true
    wait "$emulator_pid" 2>/dev/null || true
    rm -rf "$line_dir"
}
trap stop_line EXIT
trap 'exit 130' INT TERM

for _ in $(seq 100); do
    [ -L "$line_dir/com1" ] && break
    if ! kill -0 "$emulator_pid" 2>/dev/null; then
        echo "run.sh: the supply emulator did not start:" >&2
        cat "$line_dir/emulator.out" >&2
        exit 1
    fi
    sleep 0.05
done
if [ ! -L "$line_dir/com1" ]; then
    echo "run.sh: the supply emulator did not make its link in time" >&2
    exit 1
fi
export COM1="$line_dir/com1"

# The program runs as a child that the script waits for, so a signal to the script ends both.
if [ "$program" = trimwell ]; then
    "$SUITE_ROOT/build/apps/Trimwell/Trimwell" </dev/null &
else
    "$SUITE_ROOT/build/apps/VKT/VKT" &
fi
vkt_pid=$!
wait "$vkt_pid"
