// JUCE's JPEG loader includes <jpeglib.h> inside a namespace of its own and, on MinGW, expects
// the library's `boolean` in that namespace. libjpeg-turbo declares it only when rpcndr.h has
// not declared it globally first, which the Windows headers that JUCE includes before it do.
// Declaring it here, as the same unsigned char, puts it where JUCE looks; the library is
// unchanged.
#ifndef KESTRUNE_WINDOWS_JPEGLIB_H
#define KESTRUNE_WINDOWS_JPEGLIB_H

typedef unsigned char boolean;

#include_next <jpeglib.h>

#endif
