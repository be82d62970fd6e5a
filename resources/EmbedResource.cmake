# Turns one resource file into a C++ source that defines its bytes as the array
# BinaryData::<name>, where <name> is the file name with its dot replaced by an underscore,
# followed by one zero byte that the size does not count. The array stays in every binary that
# links it, whether or not its code uses it.
# Run as: cmake -DINPUT=<file> -DOUTPUT=<source> -P EmbedResource.cmake

get_filename_component(file_name "${INPUT}" NAME)
string(MAKE_C_IDENTIFIER "${file_name}" name)
file(SIZE "${INPUT}" size)
file(READ "${INPUT}" hex HEX)

# Each byte as a character literal, sixteen to a line.
set(byte "'\\\\x..',")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(${byte}${byte}${byte}${byte}${byte}${byte}${byte}${byte}${byte}${byte}${byte}${byte}${byte}${byte}${byte}${byte})"
    "\\1\n" bytes "${bytes}")

file(WRITE "${OUTPUT}.tmp"
"// Generated from ${file_name} by resources/EmbedResource.cmake; do not edit.
#include \"BinaryData.h\"

namespace BinaryData
{
// Kept in every module that links it, also where link-time optimisation sees no use of it.
#if defined (__GNUC__)
__attribute__ ((used))
#endif
const char ${name}[${size} + 1] = {
${bytes}
'\\0' };

static_assert (sizeof (${name}) == ${name}Size + 1, \"${file_name} changed size: configure again\");
} // namespace BinaryData
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
