#!/usr/bin/env bash
# Loads the VST 2.4 library with Ardour's VST scanner and checks what it listed.
# Usage: ardour-vst2-scan.sh <ardour-vst-scanner> <Kestrune.so>
source "$(dirname "${BASH_SOURCE[0]}")/ardour-scanner.sh"

scanner="$1"
library="$2"

scan "$scanner" -v -f "$library"

expect "Found Plugin:"
# The unique ID Ks7r is 1265842034.
expect "id=\"1265842034\" name=\"Kestrune\" creator=\"Orvane Audio\" category=\"Effect\""
expect "n_inputs=\"4\" n_outputs=\"2\" n_midi_inputs=\"0\" n_midi_outputs=\"0\" is_instrument=\"0\""
expect "can_process_replace=\"1\" has_editor=\"1\""
