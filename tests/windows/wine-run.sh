#!/usr/bin/env bash
# Runs a Windows program in one of the tests' Wine prefixes (made by wine-prefix.sh):
# wine-run.sh [--x11] <wine64> <prefix folder> <program> [arguments...]
# Without --x11 the program sees no X display; with it, it keeps the caller's (xvfb-run's).
set -euo pipefail

keep_display=0
if [ "${1:-}" = "--x11" ]; then
    keep_display=1
    shift
fi

wine="$1"
export WINEPREFIX="$2"
shift 2
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ "$keep_display" -eq 0 ]; then
    unset DISPLAY WAYLAND_DISPLAY
fi

exec "$wine" "$@"
