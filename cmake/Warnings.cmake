# Warning flags for Kestrune's own code. JUCE's headers are included as system
# headers, so these flags apply to our sources only.

add_library(kestrune_warnings INTERFACE)
target_link_libraries(kestrune_warnings INTERFACE juce::juce_recommended_warning_flags)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(kestrune_warnings INTERFACE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
        -Wdouble-promotion -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
        -Wnull-dereference -Wformat=2)
    if(KESTRUNE_WARNINGS_AS_ERRORS)
        target_compile_options(kestrune_warnings INTERFACE -Werror)
    endif()
endif()

# The DSP must compute exactly the written expressions: no fused multiply-add
# contraction and no value-changing floating-point shortcuts.
add_library(kestrune_exact_fp INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(kestrune_exact_fp INTERFACE -ffp-contract=off -fno-fast-math)
endif()
