#!/usr/bin/env bash
# Loads the bundle with Ardour's VST3 scanner and checks what it indexed.
# Usage: ardour-scan.sh <ardour-vst3-scanner> <Kestrune.vst3>
source "$(dirname "${BASH_SOURCE[0]}")/ardour-scanner.sh"

scanner="$1"
bundle="$2"

scan "$scanner" --force --verbose "$bundle"

expect "Found Plugin: Kestrune"
expect "FactoryInfo: 'Orvane Audio'"
expect "uid=\"ABCDEF019182FAEB4F7234764B733772\""
expect "name=\"Kestrune\" vendor=\"Orvane Audio\" category=\"Fx\" version=\"1.0\""
expect "n_inputs=\"2\" n_outputs=\"2\" n_aux_inputs=\"2\" n_aux_outputs=\"0\" n_midi_inputs=\"0\" n_midi_outputs=\"0\""
