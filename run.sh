#!/usr/bin/env bash
# Sets up what is missing, builds, and starts VKT.
set -euo pipefail
SUITE_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$SUITE_ROOT/scripts/setup.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
    echo "Start it from a desktop session, or under a virtual X server: xvfb-run ./run.sh" >&2
    exit 1
fi

suite_install_packages
suite_build "$SUITE_ROOT/build" RelWithDebInfo

exec "$SUITE_ROOT/build/apps/VKT/VKT"
