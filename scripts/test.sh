#!/usr/bin/env bash
# Installs the system packages, builds Kestrune with its tests and runs the whole suite.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${KESTRUNE_BUILD_PACKAGES[@]}" "${KESTRUNE_TEST_PACKAGES[@]}"

# The preset file fuzzer first, in a configuration of its own built with clang, so that the
# output still ends with CTest's summary. A bounded run over the seed corpus and what grows from it.
fuzz_dir="$KESTRUNE_ROOT/build-fuzz"
CC=clang CXX=clang++ cmake -S "$KESTRUNE_ROOT" -B "$fuzz_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKESTRUNE_BUILD_FUZZERS=ON -DKESTRUNE_BUILD_TESTS=OFF -DKESTRUNE_BUILD_BENCHMARKS=OFF
cmake --build "$fuzz_dir" --target kestrune_preset_fuzzer --parallel "$KESTRUNE_JOBS"
run_fuzzer "$fuzz_dir" kestrune_preset_fuzzer "$KESTRUNE_ROOT/fuzz/corpus/presets" \
    -runs=50000 -max_total_time=120 -timeout=5

build_dir="$KESTRUNE_ROOT/build-test"
configure_and_build "$build_dir" -DKESTRUNE_WARNINGS_AS_ERRORS=ON

ctest --test-dir "$build_dir" --output-on-failure --parallel "$KESTRUNE_JOBS"
