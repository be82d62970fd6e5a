# Fails when the plug-in binary carries JUCE's plug-in hosting code, which only the test hosts
# link. Reads the full symbol table, so the binary must not be stripped.
# NM: the nm program. MODULE: the plug-in's shared library.

execute_process(COMMAND "${NM}" --demangle "${MODULE}"
    OUTPUT_VARIABLE symbols
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${MODULE}")
endif()

# A binary without its symbol table would pass for the wrong reason.
if(NOT symbols MATCHES "juce::AudioProcessor::")
    message(FATAL_ERROR "${MODULE} has no symbol table to check")
endif()

string(REGEX MATCHALL "[^\n]*juce::(VST3PluginFormat|VSTPluginFormat|AudioProcessorPlayer|AudioDeviceManager)[^\n]*"
    hosting "${symbols}")
if(hosting)
    list(LENGTH hosting count)
    list(SUBLIST hosting 0 10 shown)
    string(REPLACE ";" "\n  " shown "${shown}")
    message(FATAL_ERROR "${MODULE} carries ${count} symbols of JUCE's hosting code, among them:\n  ${shown}")
endif()

message(STATUS "No hosting code in ${MODULE}")
