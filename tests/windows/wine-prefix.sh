#!/usr/bin/env bash
# Makes a fresh 64-bit Wine prefix for the tests: wine-prefix.sh <wine64> <prefix folder>.
# Its graphics driver is Wine's null driver, so that the plug-ins' hidden message windows need no
# X display; Wine's Mono and Gecko are not installed.
set -euo pipefail

wine="$1"
export WINEPREFIX="$2"
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

wineserver="$(dirname "$wine")/wineserver"
"$wineserver" -k 2>/dev/null || true
rm -rf "$WINEPREFIX"

"$wine" wineboot --init
"$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
# The server writes the registry to the prefix when it ends, a few seconds after its last client.
"$wineserver" -w

test -d "$WINEPREFIX/drive_c/ProgramData"
echo "Wine prefix ready: $WINEPREFIX"
