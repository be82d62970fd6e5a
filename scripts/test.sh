#!/usr/bin/env bash
# Installs the system packages, builds Kestrune with its tests and runs the whole suite.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${KESTRUNE_BUILD_PACKAGES[@]}" "${KESTRUNE_TEST_PACKAGES[@]}"

build_dir="$KESTRUNE_ROOT/build-test"
configure_and_build "$build_dir" -DKESTRUNE_WARNINGS_AS_ERRORS=ON

ctest --test-dir "$build_dir" --output-on-failure --parallel "$KESTRUNE_JOBS"
