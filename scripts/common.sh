# Shared set-up for the two top-level commands: system packages, configure, build.
# Sourced by scripts/install.sh and scripts/test.sh.

set -euo pipefail

KESTRUNE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KESTRUNE_JOBS="${KESTRUNE_JOBS:-$(nproc)}"

# Debian packages the build needs. JUCE's recommended packages (fst-dev, lv2-dev) are not wanted.
KESTRUNE_BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config
    juce-modules-source
)

# Ardour brings ardour-vst3-scanner, a VST3 host of others that the suite loads the plug-in with.
KESTRUNE_TEST_PACKAGES=(
    libgtest-dev libbenchmark-dev
    ardour
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Installs whichever of the given packages are missing.
install_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done

    if [ "${#missing[@]}" -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# configure_and_build <build dir> [cmake options...]
configure_and_build() {
    local build_dir="$1"
    shift
    cmake -S "$KESTRUNE_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
    cmake --build "$build_dir" --parallel "$KESTRUNE_JOBS"
}
