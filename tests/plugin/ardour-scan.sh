#!/usr/bin/env bash
# Loads the bundle with Ardour's VST3 scanner and checks what it indexed.
# Usage: ardour-scan.sh <ardour-vst3-scanner> <Kestrune.vst3>
set -euo pipefail

scanner="$1"
bundle="$2"

# The scanner writes its cache under the home folder; keep it out of the real one.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

output="$(HOME="$scratch" XDG_CACHE_HOME="$scratch/cache" \
    LD_LIBRARY_PATH="$(dirname "$scanner")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    timeout 60 "$scanner" --force --verbose "$bundle" 2>&1)"
echo "$output"

expect() {
    if ! grep -qF -- "$1" <<<"$output"; then
        echo "missing from the scanner's output: $1"
        exit 1
    fi
}

expect "Found Plugin: Kestrune"
expect "FactoryInfo: 'Orvane Audio'"
expect "uid=\"ABCDEF019182FAEB4F7234764B733772\""
expect "name=\"Kestrune\" vendor=\"Orvane Audio\" category=\"Fx\" version=\"1.0\""
expect "n_inputs=\"2\" n_outputs=\"2\" n_aux_inputs=\"2\" n_aux_outputs=\"0\" n_midi_inputs=\"0\" n_midi_outputs=\"0\""
