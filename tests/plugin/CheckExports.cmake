# Fails unless the plug-in binary's dynamic symbol table defines exactly the given entry points:
# no symbol of ours, of JUCE or of the C++ run-time's inline code besides them.
# NM: the nm program. MODULE: the plug-in's shared library. EXPORTS: the names it must export.

execute_process(COMMAND "${NM}" -D --defined-only "${MODULE}"
    OUTPUT_VARIABLE symbols
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${MODULE}")
endif()

string(REPLACE "\n" ";" lines "${symbols}")
set(names)
foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] (.+)$")
        list(APPEND names "${CMAKE_MATCH_1}")
    elseif(NOT line STREQUAL "")
        message(FATAL_ERROR "Unexpected line from ${NM}: ${line}")
    endif()
endforeach()
list(SORT names)

set(extra ${names})
set(missing ${EXPORTS})
if(EXPORTS)
    list(REMOVE_ITEM extra ${EXPORTS})
endif()
if(names)
    list(REMOVE_ITEM missing ${names})
endif()

if(extra OR missing)
    list(LENGTH extra count)
    string(REPLACE ";" "\n  " extra "${extra}")
    message(FATAL_ERROR "${MODULE}: missing exports [${missing}]; ${count} exports beyond [${EXPORTS}]:\n  ${extra}")
endif()

message(STATUS "Exports: ${names}")
