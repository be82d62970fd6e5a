#!/usr/bin/env bash
# Installs the system packages, builds Kestrune and installs the plug-ins where hosts look for them:
# ~/.vst3 and ~/.vst of the user who runs it. Arguments go to cmake --install (--prefix <folder>
# installs into <folder>/lib/vst3 and <folder>/lib/vst); DESTDIR, when set, stages the files.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${KESTRUNE_BUILD_PACKAGES[@]}"

build_dir="$KESTRUNE_ROOT/build-release"
configure_and_build "$build_dir" -DKESTRUNE_BUILD_TESTS=OFF -DKESTRUNE_BUILD_BENCHMARKS=OFF
cmake --install "$build_dir" "$@"
