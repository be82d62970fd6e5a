# Fuzz build (-DKESTRUNE_BUILD_FUZZERS=ON, with clang): everything, JUCE included, is compiled
# with AddressSanitizer and libFuzzer's coverage instrumentation; the fuzz targets in fuzz/ link
# libFuzzer's main. It is a configuration of its own, never mixed with the test build.

option(KESTRUNE_BUILD_FUZZERS "Build the libFuzzer targets (needs clang)" OFF)

if(KESTRUNE_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "The fuzz targets need clang: configure with CC=clang CXX=clang++")
    endif()

    add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address)
endif()
