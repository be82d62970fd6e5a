# Shared set-up for the two top-level commands: system packages, configure, build.
# Sourced by scripts/install.sh and scripts/test.sh.

set -euo pipefail

KESTRUNE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KESTRUNE_JOBS="${KESTRUNE_JOBS:-$(nproc)}"

# Debian packages the build needs. JUCE's recommended packages (fst-dev, lv2-dev) are not wanted.
KESTRUNE_BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config ccache
    juce-modules-source
)

# Ardour brings ardour-vst3-scanner, a VST3 host of others that the suite loads the plug-in with.
# clang and its run-time libraries build the fuzz targets with libFuzzer and AddressSanitizer.
# locales holds the sources of the locale with a decimal comma that the locale tests switch to.
# xvfb (with xauth for xvfb-run) gives the popup test its X display.
KESTRUNE_TEST_PACKAGES=(
    libgtest-dev libbenchmark-dev
    ardour
    clang libclang-rt-14-dev
    locales
    xvfb xauth
)
# The GUI tests draw their texts in DejaVu Sans Condensed, loaded from its file.
KESTRUNE_TEST_PACKAGES+=(fonts-dejavu-extra)

# The Windows cross-build (scripts/build-windows.sh): MinGW-w64 with POSIX threads, its zlib, and
# dpkg-dev for apt-get source. Its tests run the Windows binaries under Wine, the editor on an X
# display of xvfb-run; icoutils' wrestool reads their resources, and googletest's sources
# (libgtest-dev) are built for Windows.
KESTRUNE_WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev
)
KESTRUNE_WINDOWS_TEST_PACKAGES=(
    wine wine64 xvfb xauth icoutils libgtest-dev
)

# The C library locale the locale tests switch to, in /etc/locale.gen's spelling.
KESTRUNE_TEST_LOCALE="de_DE.UTF-8 UTF-8"

# Whether commands can be run as root: as root itself, or through sudo.
can_be_root() {
    [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null 2>&1
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# stop_for_root <what is missing> <the commands that make it, one per argument>
# For a user who is neither root nor has sudo: says what to run as root, then stops.
stop_for_root() {
    local missing="$1"
    shift
    {
        echo "error: $missing."
        echo "That needs root, but you are not root and sudo is not installed. As root (for"
        echo "example after su -), run:"
        printf '    %s\n' "$@"
        echo "then run this command again."
    } >&2
    exit 1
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
        if ! can_be_root; then
            stop_for_root "Kestrune needs these Debian packages, which are not installed: ${missing[*]}" \
                "apt-get update" "apt-get install --no-install-recommends ${missing[*]}"
        fi
        echo "Installing: ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# Whether the C library has the locale (given as de_DE.UTF-8; locale -a spells it de_DE.utf8).
has_locale() {
    locale -a 2>/dev/null | grep -ix "${1%.*}.utf8" >/dev/null
}

# Generates the test locale for the whole machine unless the C library has it already. It goes
# into /etc/locale.gen, so that locale-gen keeps it when the locales package is updated. Where it
# cannot be generated, the locale tests skip.
install_test_locale() {
    local entry="$KESTRUNE_TEST_LOCALE"
    local name="${entry%% *}"
    if has_locale "$name"; then
        return
    fi
    if ! can_be_root; then
        stop_for_root "The tests need the locale $name, which is not generated" \
            "echo '$entry' >> /etc/locale.gen" "locale-gen"
    fi
    echo "Generating the locale $name"
    if ! grep -qx "$entry" /etc/locale.gen 2>/dev/null; then
        echo "$entry" | as_root tee -a /etc/locale.gen >/dev/null
    fi
    as_root locale-gen || true
    if ! has_locale "$name"; then
        echo "warning: the locale $name could not be generated; the locale tests will skip" >&2
    fi
}

# configure_and_build <build dir> [cmake options...]
configure_and_build() {
    local build_dir="$1"
    shift
    cmake -S "$KESTRUNE_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
    cmake --build "$build_dir" --parallel "$KESTRUNE_JOBS"
}

# run_fuzzer <build dir> <target> <seed corpus> [libFuzzer options...]
# Runs a fuzz target from its seed corpus. libFuzzer writes the inputs it finds into the first
# corpus folder only, a scratch folder here, so the seeds stay as they are. The log goes to a
# file; a finding prints the log's end and fails the run.
run_fuzzer() {
    local build_dir="$1" target="$2" seeds="$3"
    shift 3
    local work="$build_dir/fuzz-run/$target"
    rm -rf "$work"
    mkdir -p "$work/corpus"
    echo "Fuzzing: $target $*"
    if ! "$build_dir/fuzz/$target" "$@" -artifact_prefix="$work/" "$work/corpus" "$seeds" >"$work/log" 2>&1; then
        tail -n 40 "$work/log"
        echo "Fuzzing $target failed; the input that failed is in $work"
        return 1
    fi
    tail -n 1 "$work/log"
}
