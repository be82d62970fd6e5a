# Generates the Windows version resource of the plug-in with JUCE's juceaide, the generator
# the Windows build uses, and fails unless it carries the plug-in's identity.
# JUCEAIDE: the juceaide program. INFO_FILE: the plug-in's project information (Info.txt).
# OUTPUT: where to write the resource script.

execute_process(COMMAND "${JUCEAIDE}" rcfile "${INFO_FILE}" "${OUTPUT}"
    RESULT_VARIABLE result
    ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "juceaide could not write ${OUTPUT}: ${errors}")
endif()

file(READ "${OUTPUT}" script)

# The fixed file version 1.0.0.0; no fixed product version is given, so it stays 0.0.0.0.
set(expected
    "FILEVERSION  1,0,0,0"
    "BLOCK \"040904E4\""
    "VALUE \"CompanyName\",  \"Orvane Audio\\0\""
    "VALUE \"FileDescription\",  \"Kestrune\\0\""
    "VALUE \"FileVersion\",  \"1.0\\0\""
    "VALUE \"ProductName\",  \"Kestrune\\0\""
    "VALUE \"ProductVersion\",  \"1.0\\0\""
    "VALUE \"Translation\", 0x409, 1252")

set(missing)
foreach(line IN LISTS expected)
    string(FIND "${script}" "${line}" position)
    if(position EQUAL -1)
        list(APPEND missing "${line}")
    endif()
endforeach()

string(FIND "${script}" "PRODUCTVERSION" product_version)
if(NOT product_version EQUAL -1)
    list(APPEND missing "(no PRODUCTVERSION line)")
endif()

if(missing)
    string(REPLACE ";" "\n  " missing "${missing}")
    message(FATAL_ERROR "${OUTPUT} lacks:\n  ${missing}\n\n${script}")
endif()

message(STATUS "The version resource carries the plug-in's identity")
