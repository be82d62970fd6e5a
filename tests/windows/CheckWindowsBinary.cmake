# Reads a Windows DLL's export and import tables with objdump -p, the tables the Windows loader
# and hosts read, and fails unless the DLL exports exactly the given names and imports no DLL
# beyond those that every Windows 10 installation has in its system folder.
# OBJDUMP: MinGW's objdump. MODULE: the DLL. EXPORTS: the names it must export.
# SYSTEM_DLLS: the DLLs it may import, in lower case.

cmake_minimum_required(VERSION 3.22)

execute_process(COMMAND "${OBJDUMP}" -p "${MODULE}"
    OUTPUT_VARIABLE dump
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${MODULE}")
endif()

# The export table's name list: "[Ordinal/Name Pointer] Table" and one "[ n] Name" line each.
string(FIND "${dump}" "[Ordinal/Name Pointer] Table" table)
set(exported)
if(NOT table EQUAL -1)
    string(SUBSTRING "${dump}" ${table} -1 tail)
    string(FIND "${tail}" "\n\n" table_end)
    string(SUBSTRING "${tail}" 0 ${table_end} table_text)
    string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" entries "${table_text}")
    foreach(entry IN LISTS entries)
        string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" name "${entry}")
        list(APPEND exported "${name}")
    endforeach()
endif()
list(SORT exported)
set(expected ${EXPORTS})
list(SORT expected)

string(REGEX MATCHALL "DLL Name: [^\n]+" import_lines "${dump}")
set(imported)
set(foreign)
foreach(line IN LISTS import_lines)
    string(REGEX REPLACE "^DLL Name: " "" dll "${line}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" dll)
    list(APPEND imported "${dll}")
    if(NOT dll IN_LIST SYSTEM_DLLS)
        list(APPEND foreign "${dll}")
    endif()
endforeach()

string(REPLACE ";" " " exported_text "${exported}")
string(REPLACE ";" " " expected_text "${expected}")
string(REPLACE ";" " " imported_text "${imported}")
string(REPLACE ";" " " foreign_text "${foreign}")

set(problems "")
if(NOT exported STREQUAL expected)
    string(APPEND problems "\n  exports [${exported_text}], expected [${expected_text}]")
endif()
if(NOT imported)
    string(APPEND problems "\n  no import table found")
endif()
if(foreign)
    string(APPEND problems "\n  imports DLLs that Windows does not have: [${foreign_text}]")
endif()
if(problems)
    message(FATAL_ERROR "${MODULE}:${problems}")
endif()

message(STATUS "Exports: ${exported_text}")
message(STATUS "Imports: ${imported_text}")
