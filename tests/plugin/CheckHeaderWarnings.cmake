# Compiles one source of the build once more, with extra warning flags and one header folder
# taken out of the system headers, and fails when any diagnostic points into that folder.
# Warnings elsewhere (the source's own) are not counted.
# COMPILE_COMMANDS: the build's compile_commands.json. OBJECT_DIR and SOURCE_NAME pick the
# entry: the target's object folder name and the source's file name. HEADERS: the header
# folder to check. FLAGS: the warning flags (-Werror is left out).

file(READ "${COMPILE_COMMANDS}" database)
string(JSON count LENGTH "${database}")
math(EXPR last "${count} - 1")

set(command)
foreach(index RANGE ${last})
    string(JSON file GET "${database}" ${index} file)
    string(JSON entry GET "${database}" ${index} command)
    get_filename_component(name "${file}" NAME)
    if(name STREQUAL SOURCE_NAME AND entry MATCHES "/${OBJECT_DIR}/")
        set(command "${entry}")
        string(JSON directory GET "${database}" ${index} directory)
        break()
    endif()
endforeach()

if(NOT command)
    message(FATAL_ERROR "No compile command for ${SOURCE_NAME} in ${OBJECT_DIR}")
endif()

separate_arguments(arguments UNIX_COMMAND "${command}")

# The header folder as an ordinary include folder; no object file is written.
set(checked)
set(skip_next FALSE)
set(found_headers FALSE)
foreach(argument IN LISTS arguments)
    if(skip_next)
        set(skip_next FALSE)
    elseif(argument STREQUAL "-o")
        set(skip_next TRUE)
    elseif(argument STREQUAL "-isystem")
        set(pending_system TRUE)
        continue()
    elseif(pending_system AND argument STREQUAL HEADERS)
        list(APPEND checked "-I${argument}")
        set(found_headers TRUE)
    elseif(pending_system)
        list(APPEND checked "-isystem" "${argument}")
    elseif(argument STREQUAL "-I${HEADERS}")
        list(APPEND checked "${argument}")
        set(found_headers TRUE)
    else()
        list(APPEND checked "${argument}")
    endif()
    set(pending_system FALSE)
endforeach()

if(NOT found_headers)
    message(FATAL_ERROR "The compile command does not search ${HEADERS}:\n${command}")
endif()

list(REMOVE_ITEM FLAGS -Werror)
# -H lists every header read, which shows that the checked headers were compiled at all.
list(APPEND checked ${FLAGS} -fsyntax-only -H)

execute_process(COMMAND ${checked}
    WORKING_DIRECTORY "${directory}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE diagnostics)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "${SOURCE_NAME} does not compile:\n${diagnostics}")
endif()

string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" headers_pattern "${HEADERS}")
string(REGEX MATCHALL "[^\n]*${headers_pattern}/[^\n:]+:[0-9]+(:[0-9]+)?: (warning|error)[^\n]*" ours "${diagnostics}")
if(ours)
    string(REPLACE ";" "\n" ours "${ours}")
    message(FATAL_ERROR "Warnings in ${HEADERS}:\n${ours}")
endif()

string(REGEX MATCHALL "\n\\.+ ${headers_pattern}/[^\n]+" read "\n${diagnostics}")
list(LENGTH read headers_read)
if(headers_read EQUAL 0)
    message(FATAL_ERROR "${SOURCE_NAME} read no header from ${HEADERS}")
endif()

string(REGEX MATCHALL "[^\n]*: warning: [^\n]*" others "${diagnostics}")
list(LENGTH others other_warnings)
message(STATUS "${headers_read} headers of ${HEADERS} compiled without a warning "
    "(${other_warnings} warnings in other code)")
