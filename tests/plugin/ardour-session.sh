#!/usr/bin/env bash
# A project as a user keeps it: Ardour (headless, ardour7-lua) saves a session with Kestrune
# (LOCK on, START 100 Hz, END 6000 Hz), reopens and saves it three times, and each time the host
# and the plug-in's own saved state hold the values that were saved.
# Usage: ardour-session.sh <ardour7-lua> <ardour-vst3-scanner> <Kestrune.vst3>
set -euo pipefail

lua="$1"
scanner="$2"
bundle="$3"
scripts="$(dirname "${BASH_SOURCE[0]}")/ardour-session"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Ardour's own folders and the plug-in's, kept out of the real home folder. The copy is dated back:
# Ardour ignores a scan cache older than the plug-in's files.
export HOME="$scratch/home" XDG_CACHE_HOME="$scratch/home/.cache" XDG_CONFIG_HOME="$scratch/home/.config"
mkdir -p "$HOME/.vst3"
cp -r "$bundle" "$HOME/.vst3/"
find "$HOME/.vst3" -exec touch -d "1 minute ago" {} +
LD_LIBRARY_PATH="$(dirname "$scanner")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    timeout 60 "$scanner" --force "$HOME/.vst3/$(basename "$bundle")" >/dev/null 2>&1

export KESTRUNE_SESSION="$scratch/session" KESTRUNE_SESSION_NAME="locked" KESTRUNE_SESSION_SCRIPTS="$scripts"

# What Ardour holds (the host's values, printed by the Lua script), then START and END as the
# plug-in itself wrote them into its state chunk, which the session file keeps in base64.
values() {
    local host plugin
    host="$(timeout 120 "$lua" "$scripts/$1" 2>&1 | grep '^values ')" || { echo "ardour7-lua $1 printed no values"; exit 1; }
    plugin="$(sed -n 's:.*<chunk>\(.*\)</chunk>.*:\1:p' "$KESTRUNE_SESSION/$KESTRUNE_SESSION_NAME.ardour" |
        base64 -d 2>/dev/null | tr '\0' '\n' | grep -ao '"\(START\|END\)_ID" value="[^"]*"' | tr '\n' ' ')" ||
        { echo "the session file holds no state of Kestrune"; exit 1; }
    echo "$host; plug-in $plugin"
}

saved="$(values create.lua)"
echo "saved:      $saved"
for round in 1 2 3; do
    reopened="$(values reopen.lua)"
    echo "reopened $round: $reopened"
    if [ "$reopened" != "$saved" ]; then
        echo "the reopened session does not hold the saved values"
        exit 1
    fi
done
