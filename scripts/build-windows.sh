#!/usr/bin/env bash
# Cross-builds the Windows x64 plug-ins with Debian's MinGW-w64 and writes both deliverables,
# Kestrune.vst3 and Kestrune.dll, into build-windows/deliverables. Arguments are passed on to
# CMake's configure step (scripts/test.sh adds the tests that run under Wine).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$KESTRUNE_ROOT/scripts/windows-libraries.sh"

install_packages "${KESTRUNE_BUILD_PACKAGES[@]}" "${KESTRUNE_WINDOWS_PACKAGES[@]}"

windows_dir="${KESTRUNE_WINDOWS_BUILD_DIR:-$KESTRUNE_ROOT/build-windows}"
build_windows_libraries "$windows_dir/third-party"

# Debian's JUCE: its CMake package lies outside the MinGW tree that the toolchain searches.
juce_dir="$(dirname "$(dpkg -L juce-modules-source | grep '/JUCEConfig\.cmake$')")"

cmake -S "$KESTRUNE_ROOT" -B "$windows_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$KESTRUNE_ROOT/cmake/toolchains/x86_64-w64-mingw32-posix.cmake" \
    -DJUCE_DIR="$juce_dir" \
    -DKESTRUNE_WINDOWS_PREFIX="$windows_dir/third-party/prefix" \
    -DKESTRUNE_WARNINGS_AS_ERRORS=ON \
    -DKESTRUNE_BUILD_TESTS=OFF -DKESTRUNE_BUILD_BENCHMARKS=OFF \
    "$@"
cmake --build "$windows_dir" --parallel "$KESTRUNE_JOBS"

echo "Windows deliverables in $windows_dir/deliverables:"
(cd "$windows_dir/deliverables" && find . -type f | sed 's|^\./|  |' | sort)
