# Shared by the Ardour scan tests: runs one of Ardour's plug-in scanners and checks its output.
# Sourced; defines scan and expect.

set -euo pipefail

# scan <scanner> <arguments...>: runs the scanner with its cache kept out of the real home
# folder, prints its output and keeps it for expect.
scan() {
    local scanner="$1"
    shift
    local scratch
    scratch="$(mktemp -d)"
    scanner_output="$(HOME="$scratch" XDG_CACHE_HOME="$scratch/cache" \
        LD_LIBRARY_PATH="$(dirname "$scanner")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
        timeout 60 "$scanner" "$@" 2>&1)" || { rm -rf "$scratch"; echo "$scanner_output"; return 1; }
    rm -rf "$scratch"
    echo "$scanner_output"
}

# expect <text>: fails unless the scanner's output holds the text.
expect() {
    if ! grep -qF -- "$1" <<<"$scanner_output"; then
        echo "missing from the scanner's output: $1"
        exit 1
    fi
}
