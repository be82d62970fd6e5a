# Reads the version resource of a built Windows DLL back from the file and fails unless it
# carries the plug-in's identity. icoutils' wrestool lists the DLL's resources and extracts the
# version resource's bytes; the VS_VERSIONINFO tree in them is walked here, node by node, as
# Windows' version functions walk it.
# WRESTOOL: the wrestool program. MODULE: the DLL. OUTPUT: where to put the extracted bytes.

cmake_minimum_required(VERSION 3.22)

execute_process(COMMAND "${WRESTOOL}" -l "${MODULE}"
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${WRESTOOL} could not list the resources of ${MODULE}")
endif()

# Exactly one version resource (type 16), number 1, in US English (language 0x0409 = 1033).
string(REGEX MATCHALL "--type=16 [^\n]*" version_resources "${listing}")
list(LENGTH version_resources count)
if(NOT count EQUAL 1 OR NOT version_resources MATCHES "--name=1 --language=1033 ")
    message(FATAL_ERROR "${MODULE} has not one US English version resource number 1:\n${listing}")
endif()

execute_process(COMMAND "${WRESTOOL}" -x --raw --type=16 --name=1 --language=1033 "--output=${OUTPUT}" "${MODULE}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS "${OUTPUT}")
    message(FATAL_ERROR "${WRESTOOL} could not extract the version resource of ${MODULE}")
endif()
file(READ "${OUTPUT}" bytes HEX)
string(LENGTH "${bytes}" hex_length)
math(EXPR size "${hex_length} / 2")

# Little-endian integers at a byte offset.
function(read_u16 offset out)
    if(offset GREATER_EQUAL size)
        message(FATAL_ERROR "The version resource ends at ${size} bytes; a node reaches past it")
    endif()
    math(EXPR at "${offset} * 2")
    string(SUBSTRING "${bytes}" ${at} 4 pair)
    string(SUBSTRING "${pair}" 0 2 low)
    string(SUBSTRING "${pair}" 2 2 high)
    math(EXPR value "0x${high}${low}")
    set(${out} ${value} PARENT_SCOPE)
endfunction()

function(read_u32 offset out)
    read_u16(${offset} low)
    math(EXPR high_offset "${offset} + 2")
    read_u16(${high_offset} high)
    math(EXPR value "(${high} << 16) | ${low}" OUTPUT_FORMAT HEXADECIMAL)
    set(${out} ${value} PARENT_SCOPE)
endfunction()

# A zero-terminated UTF-16 text at a byte offset, and the offset after its terminator.
function(read_text offset out_text out_end)
    set(text "")
    set(at ${offset})
    while(TRUE)
        read_u16(${at} unit)
        math(EXPR at "${at} + 2")
        if(unit EQUAL 0)
            break()
        endif()
        if(unit GREATER 126 OR unit LESS 32)
            message(FATAL_ERROR "A text of the version resource holds the character ${unit}")
        endif()
        string(ASCII ${unit} character)
        string(APPEND text "${character}")
    endwhile()
    set(${out_text} "${text}" PARENT_SCOPE)
    set(${out_end} ${at} PARENT_SCOPE)
endfunction()

function(align_to_four offset out)
    math(EXPR aligned "(${offset} + 3) / 4 * 4")
    set(${out} ${aligned} PARENT_SCOPE)
endfunction()

# One node: its length, the length of its value (characters for text, bytes for binary data),
# its type (1 text, 0 binary), its key, its value and then its children, up to its length. Every
# text value is recorded in a global property named after the path of keys, binary values as
# hexadecimal 32-bit words.
function(walk offset path)
    read_u16(${offset} length)
    math(EXPR value_length_offset "${offset} + 2")
    read_u16(${value_length_offset} value_length)
    math(EXPR type_offset "${offset} + 4")
    read_u16(${type_offset} type)
    math(EXPR key_offset "${offset} + 6")
    read_text(${key_offset} key key_end)
    align_to_four(${key_end} value_offset)

    set(node_path "${path}/${key}")
    if(type EQUAL 1)
        math(EXPR value_bytes "${value_length} * 2")
        if(value_length GREATER 0)
            read_text(${value_offset} value ignored)
            set_property(GLOBAL PROPERTY "version${node_path}" "${value}")
        endif()
    else()
        set(value_bytes ${value_length})
        set(words "")
        set(at ${value_offset})
        math(EXPR value_end "${value_offset} + ${value_bytes}")
        while(at LESS value_end)
            read_u32(${at} word)
            list(APPEND words ${word})
            math(EXPR at "${at} + 4")
        endwhile()
        set_property(GLOBAL PROPERTY "version${node_path}" "${words}")
    endif()

    math(EXPR child "${value_offset} + ${value_bytes}")
    align_to_four(${child} child)
    math(EXPR node_end "${offset} + ${length}")
    while(child LESS node_end)
        walk(${child} "${node_path}")
        read_u16(${child} child_length)
        if(child_length EQUAL 0)
            message(FATAL_ERROR "A node of the version resource has the length 0")
        endif()
        math(EXPR child "${child} + ${child_length}")
        align_to_four(${child} child)
    endwhile()
endfunction()

walk(0 "")

set(problems "")
macro(expect path expected)
    get_property(actual GLOBAL PROPERTY "version${path}")
    if(NOT "${actual}" STREQUAL "${expected}")
        string(APPEND problems "\n  ${path}: \"${actual}\", expected \"${expected}\"")
    endif()
endmacro()

# VS_FIXEDFILEINFO: signature, structure version, file version (most, least significant word),
# product version, ...
get_property(fixed GLOBAL PROPERTY "version/VS_VERSION_INFO")
list(LENGTH fixed fixed_words)
if(fixed_words LESS 6)
    string(APPEND problems "\n  no fixed file information (${fixed})")
else()
    list(GET fixed 0 signature)
    list(GET fixed 2 file_version_ms)
    list(GET fixed 3 file_version_ls)
    list(GET fixed 4 product_version_ms)
    list(GET fixed 5 product_version_ls)
    if(NOT signature STREQUAL "0xfeef04bd")
        string(APPEND problems "\n  fixed file information signature ${signature}")
    endif()
    if(NOT file_version_ms STREQUAL "0x10000" OR NOT file_version_ls STREQUAL "0x0")
        string(APPEND problems "\n  fixed file version ${file_version_ms} ${file_version_ls}, expected 1.0.0.0")
    endif()
    if(NOT product_version_ms STREQUAL "0x0" OR NOT product_version_ls STREQUAL "0x0")
        string(APPEND problems "\n  fixed product version ${product_version_ms} ${product_version_ls}, expected 0.0.0.0")
    endif()
endif()

set(strings "/VS_VERSION_INFO/StringFileInfo/040904E4")
expect("${strings}/CompanyName" "Orvane Audio")
expect("${strings}/FileDescription" "Kestrune")
expect("${strings}/FileVersion" "1.0")
expect("${strings}/ProductName" "Kestrune")
expect("${strings}/ProductVersion" "1.0")
# Language 0x0409 in the low word, code page 0x04E4 (1252) in the high word.
expect("/VS_VERSION_INFO/VarFileInfo/Translation" "0x4e40409")

if(problems)
    message(FATAL_ERROR "The version resource of ${MODULE} differs:${problems}")
endif()

message(STATUS "${MODULE}: the version resource carries the plug-in's identity")
