#!/usr/bin/env bash
# Installs what is missing, builds the program (and the camera list tool) and starts it.
# Building the program builds everything "cmake --install" installs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" build

# Configured without the tests, which need packages the program does not, and with
# warnings left warnings, since a newer compiler may find new ones; the test command turns
# both on in the same build.
if [ ! -f "$top/build/build.ninja" ]; then
    cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCOPORA_BUILD_TESTS=OFF >/dev/null
fi
# nexicamlist shows which cameras a value of NEXICAM_SIM_DEVICES gives.
cmake --build "$top/build" --parallel "$(nproc)" --target scopora nexicamlist

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "scopora: no display found; start it under a virtual X server: xvfb-run -s '-screen 0 1920x1080x24' $top/build/bin/scopora" >&2
    exit 1
fi
exec "$top/build/bin/scopora" "$@"
