# The Windows build's share of what Debian's JUCE takes from the system on Linux: zlib, from
# Debian's libz-mingw-w64-dev, and libpng and libjpeg, which scripts/build-windows.sh
# cross-builds from Debian's source packages into KESTRUNE_WINDOWS_PREFIX. All three are linked
# statically, so the plug-ins need no DLL of theirs.

set(KESTRUNE_WINDOWS_PREFIX "" CACHE PATH "Install prefix of the cross-built libpng and libjpeg")
if(NOT KESTRUNE_WINDOWS_PREFIX)
    message(FATAL_ERROR "The Windows build needs -DKESTRUNE_WINDOWS_PREFIX=<cross-built libpng and libjpeg>; "
        "scripts/build-windows.sh builds them and passes it")
endif()

find_library(KESTRUNE_WINDOWS_ZLIB NAMES libz.a REQUIRED)
find_library(KESTRUNE_WINDOWS_LIBPNG NAMES libpng16.a REQUIRED
    PATHS "${KESTRUNE_WINDOWS_PREFIX}/lib" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_library(KESTRUNE_WINDOWS_LIBJPEG NAMES libjpeg.a REQUIRED
    PATHS "${KESTRUNE_WINDOWS_PREFIX}/lib" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_path(KESTRUNE_WINDOWS_IMAGE_INCLUDE_DIR NAMES png.h jpeglib.h REQUIRED
    PATHS "${KESTRUNE_WINDOWS_PREFIX}/include" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

add_library(kestrune_windows_image_libraries INTERFACE)
target_include_directories(kestrune_windows_image_libraries SYSTEM INTERFACE
    "${CMAKE_CURRENT_LIST_DIR}/windows-include" "${KESTRUNE_WINDOWS_IMAGE_INCLUDE_DIR}")
target_link_libraries(kestrune_windows_image_libraries INTERFACE
    "${KESTRUNE_WINDOWS_LIBPNG}" "${KESTRUNE_WINDOWS_LIBJPEG}" "${KESTRUNE_WINDOWS_ZLIB}")
