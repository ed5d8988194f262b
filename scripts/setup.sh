#!/usr/bin/env bash
# Installs what this machine lacks: the Debian packages of scripts/packages-build.txt
# ("build", for building and running the program) or of that list and
# scripts/packages-test.txt ("test", for the tests too), and the pinned font packages of
# resources/fonts. Quick when everything is already there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

case "${1:-}" in
    build) lists=("$top/scripts/packages-build.txt") ;;
    test) lists=("$top/scripts/packages-build.txt" "$top/scripts/packages-test.txt") ;;
    *) echo "usage: setup.sh build|test" >&2; exit 2 ;;
esac

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "setup: run as root or install sudo" >&2; exit 1; }
    sudo="sudo"
fi

mapfile -t wanted < <(cat "${lists[@]}" | grep -v '^\s*#' | grep -v '^\s*$')
missing=()
for p in "${wanted[@]}"; do
    # node and npm may come from elsewhere than Debian; a working binary is enough.
    case "$p" in
        nodejs) command -v node >/dev/null && continue ;;
        npm) command -v npm >/dev/null && continue ;;
    esac
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Fonts come from npm packages pinned in the lock file; reinstall only when it changed.
fonts="$top/resources/fonts"
stamp="$fonts/node_modules/.scopora-lock"
if ! cmp -s "$fonts/package-lock.json" "$stamp" 2>/dev/null; then
    echo "setup: installing font packages"
    (cd "$fonts" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
    cp "$fonts/package-lock.json" "$stamp"
fi
