#!/usr/bin/env bash
# Loads the VST 2.4 library with Ardour's VST scanner and checks what it listed.
# Usage: ardour-vst2-scan.sh <ardour-vst-scanner> <Kestrune.so>
set -euo pipefail

scanner="$1"
library="$2"

# The scanner writes its cache under the home folder; keep it out of the real one.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

output="$(HOME="$scratch" XDG_CACHE_HOME="$scratch/cache" \
    LD_LIBRARY_PATH="$(dirname "$scanner")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    timeout 60 "$scanner" -v -f "$library" 2>&1)"
echo "$output"

expect() {
    if ! grep -qF -- "$1" <<<"$output"; then
        echo "missing from the scanner's output: $1"
        exit 1
    fi
}

expect "Found Plugin:"
# The unique ID Ks7r is 1265842034.
expect "id=\"1265842034\" name=\"Kestrune\" creator=\"Orvane Audio\" category=\"Effect\""
expect "n_inputs=\"4\" n_outputs=\"2\" n_midi_inputs=\"0\" n_midi_outputs=\"0\" is_instrument=\"0\""
expect "can_process_replace=\"1\" has_editor=\"1\""
