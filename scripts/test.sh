#!/usr/bin/env bash
# Installs the system packages, builds Kestrune with its tests and runs the whole suite.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${KESTRUNE_BUILD_PACKAGES[@]}" "${KESTRUNE_TEST_PACKAGES[@]}"
install_test_locale

# The concurrency tests under ThreadSanitizer, in a build of its own that holds only what
# those tests need. They run first, so that the output ends with the main suite's summary.
tsan_dir="$KESTRUNE_ROOT/build-tsan"
cmake -S "$KESTRUNE_ROOT" -B "$tsan_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKESTRUNE_SANITIZER=thread -DKESTRUNE_WARNINGS_AS_ERRORS=ON -DKESTRUNE_BUILD_BENCHMARKS=OFF
cmake --build "$tsan_dir" --parallel "$KESTRUNE_JOBS" \
    --target kestrune_concurrency_tests kestrune_engine_concurrency_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir "$tsan_dir" --output-on-failure --tests-regex '^(Engine)?Concurrency\.'

# The preset file and state chunk fuzzers, in a configuration of their own built with clang; they
# too run before the main suite. Bounded runs over the seed corpora and what grows from them.
fuzz_dir="$KESTRUNE_ROOT/build-fuzz"
CC=clang CXX=clang++ cmake -S "$KESTRUNE_ROOT" -B "$fuzz_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKESTRUNE_BUILD_FUZZERS=ON -DKESTRUNE_BUILD_TESTS=OFF -DKESTRUNE_BUILD_BENCHMARKS=OFF
cmake --build "$fuzz_dir" --target kestrune_preset_fuzzer kestrune_state_fuzzer --parallel "$KESTRUNE_JOBS"
run_fuzzer "$fuzz_dir" kestrune_preset_fuzzer "$KESTRUNE_ROOT/fuzz/corpus/presets" \
    -runs=50000 -max_total_time=120 -timeout=5
run_fuzzer "$fuzz_dir" kestrune_state_fuzzer "$KESTRUNE_ROOT/fuzz/corpus/state" \
    -runs=30000 -max_total_time=90 -timeout=5 -dict="$KESTRUNE_ROOT/fuzz/state.dict"

# The plug-ins' editors opened, resized and closed in real windows with audio running, under
# AddressSanitizer, in a build of its own that holds only the plug-ins and that test.
asan_dir="$KESTRUNE_ROOT/build-asan"
cmake -S "$KESTRUNE_ROOT" -B "$asan_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKESTRUNE_SANITIZER=address -DKESTRUNE_WARNINGS_AS_ERRORS=ON -DKESTRUNE_BUILD_BENCHMARKS=OFF
cmake --build "$asan_dir" --parallel "$KESTRUNE_JOBS" --target kestrune_hosted_editor_tests
ASAN_OPTIONS="halt_on_error=1" \
    ctest --test-dir "$asan_dir" --output-on-failure --tests-regex '^HostedEditor\.'

build_dir="$KESTRUNE_ROOT/build-test"
configure_and_build "$build_dir" -DKESTRUNE_WARNINGS_AS_ERRORS=ON

# The Windows deliverables, cross-built with MinGW (scripts/build-windows.sh) and tested under
# Wine, against the Linux plug-ins just built. The cross-built libpng and libjpeg stay cached in
# build-windows between runs.
install_packages "${KESTRUNE_WINDOWS_PACKAGES[@]}" "${KESTRUNE_WINDOWS_TEST_PACKAGES[@]}"
bash "$KESTRUNE_ROOT/scripts/build-windows.sh" -DKESTRUNE_BUILD_TESTS=ON -DKESTRUNE_NATIVE_BUILD_DIR="$build_dir"
ctest --test-dir "$KESTRUNE_ROOT/build-windows" --output-on-failure --parallel "$KESTRUNE_JOBS"

ctest --test-dir "$build_dir" --output-on-failure --parallel "$KESTRUNE_JOBS"
