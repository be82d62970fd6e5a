#!/usr/bin/env bash
# Runs a Windows program in the tests' Wine prefix (made by wine-prefix.sh):
# wine-run.sh <wine64> <prefix folder> <program> [arguments...]
set -euo pipefail

wine="$1"
export WINEPREFIX="$2"
shift 2
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

exec "$wine" "$@"
