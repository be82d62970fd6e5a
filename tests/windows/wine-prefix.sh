#!/usr/bin/env bash
# Makes a fresh 64-bit Wine prefix for the tests: wine-prefix.sh <wine64> <prefix folder> [x11].
# Its graphics driver is Wine's null driver, so that the plug-ins' hidden message windows need no
# X display; with x11 it is Wine's X11 driver, for the programs that show windows on the X
# display of xvfb-run. Wine's Mono and Gecko are not installed.
set -euo pipefail

wine="$1"
export WINEPREFIX="$2"
graphics="${3:-null}"
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

wineserver="$(dirname "$wine")/wineserver"
"$wineserver" -k 2>/dev/null || true
rm -rf "$WINEPREFIX"

"$wine" wineboot --init
"$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "$graphics" /f
# The server writes the registry to the prefix when it ends, a few seconds after its last client.
"$wineserver" -w

test -d "$WINEPREFIX/drive_c/ProgramData"
echo "Wine prefix ready: $WINEPREFIX (graphics driver: $graphics)"
