# Fails unless the plug-in binary exports exactly the given entry points, and nothing else of its own.
# NM: the nm program. MODULE: the plug-in's shared library. EXPORTS: the names it must export.

execute_process(COMMAND "${NM}" -D --defined-only "${MODULE}"
    OUTPUT_VARIABLE symbols
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${MODULE}")
endif()

string(REGEX MATCHALL "[0-9a-f]+ [TW] [A-Za-z_][A-Za-z0-9_]*" exported "${symbols}")
set(names)
foreach(entry IN LISTS exported)
    string(REGEX REPLACE "^[0-9a-f]+ [TW] " "" name "${entry}")
    # C++ symbols from the run-time libraries' inline code are not ours.
    if(NOT name MATCHES "^_Z")
        list(APPEND names "${name}")
    endif()
endforeach()
list(SORT names)

set(expected ${EXPORTS})
list(SORT expected)
if(NOT names STREQUAL expected)
    message(FATAL_ERROR "${MODULE} exports [${names}], expected [${expected}]")
endif()

message(STATUS "Exports: ${names}")
