#!/usr/bin/env bash
# Pictures of every page and state, for checking that a change leaves the look alone.
#   scripts/pagetour.sh shoot DIR           one PNG per state of both window sizes into DIR
#   scripts/pagetour.sh compare DIR_A DIR_B lists the shots that differ; exits 1 if any does
# Shooting builds the tour in build/ and runs it under a virtual X server of 1920 x 1080.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SCOPORA_BUILD:-$top/build}
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --parallel 3 --target pagetour >/dev/null
if [ "${1:-}" = shoot ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
    status=0
    xvfb-run -a -s '-screen 0 1920x1080x24' env QT_QPA_PLATFORM=xcb "$build/bin/pagetour" "$@" || status=$?
    exit "$status"
fi
exec "$build/bin/pagetour" "$@"
