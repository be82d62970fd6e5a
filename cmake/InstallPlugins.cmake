# The install step of the plug-ins, run by cmake --install (processor/CMakeLists.txt includes it
# into the install script). Expects KESTRUNE_VST3_BUNDLE, KESTRUNE_VST2_LIBRARY (empty when that
# format is not built) and KESTRUNE_CONFIGURED_PREFIX (the prefix CMake chose itself when the
# configuration was given none, else empty).
#
# Given an install prefix (-DCMAKE_INSTALL_PREFIX when configuring, or cmake --install --prefix),
# the plug-ins go to <prefix>/lib/vst3 and <prefix>/lib/vst, where hosts look under /usr and
# /usr/local. Given none, they go to ~/.vst3 and ~/.vst of the user who installs; under sudo, that
# is the user who ran sudo, not root, and the installed files are that user's. DESTDIR, when set,
# goes in front of either (file(INSTALL) puts it there).

cmake_policy(VERSION 3.22)

set(prefix_given TRUE)
if(KESTRUNE_CONFIGURED_PREFIX AND CMAKE_INSTALL_PREFIX STREQUAL KESTRUNE_CONFIGURED_PREFIX)
    set(prefix_given FALSE)
    # cmake --install --prefix passes the prefix as -DCMAKE_INSTALL_PREFIX to the install script,
    # also when it names CMake's default.
    if(DEFINED CMAKE_ARGC)
        foreach(index RANGE ${CMAKE_ARGC})
            if("${CMAKE_ARGV${index}}" MATCHES "^-DCMAKE_INSTALL_PREFIX=")
                set(prefix_given TRUE)
            endif()
        endforeach()
    endif()
endif()

set(owner "")
if(prefix_given)
    set(vst3_folder "${CMAKE_INSTALL_PREFIX}/lib/vst3")
    set(vst2_folder "${CMAKE_INSTALL_PREFIX}/lib/vst")
else()
    set(home "$ENV{HOME}")
    if(NOT "$ENV{SUDO_USER}" STREQUAL "" AND NOT "$ENV{SUDO_USER}" STREQUAL "root")
        execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
        execute_process(COMMAND getent passwd "$ENV{SUDO_USER}"
            OUTPUT_VARIABLE account OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE found)
        # name:password:uid:gid:comment:home:shell
        if(uid STREQUAL "0" AND found EQUAL 0 AND account MATCHES "^[^:]*:[^:]*:[^:]*:[^:]*:[^:]*:([^:]+):")
            set(home "${CMAKE_MATCH_1}")
            set(owner "$ENV{SUDO_USER}")
        endif()
    endif()
    if(home STREQUAL "")
        message(FATAL_ERROR "No home folder to install the plug-ins into: set HOME, or give an install prefix")
    endif()
    set(vst3_folder "${home}/.vst3")
    set(vst2_folder "${home}/.vst")
endif()

get_filename_component(bundle "${KESTRUNE_VST3_BUNDLE}" ABSOLUTE)
get_filename_component(bundle_name "${bundle}" NAME)
file(INSTALL "${bundle}" DESTINATION "${vst3_folder}" USE_SOURCE_PERMISSIONS)
set(folders "${vst3_folder}")
set(plugins "${vst3_folder}/${bundle_name}")

if(KESTRUNE_VST2_LIBRARY)
    get_filename_component(library_name "${KESTRUNE_VST2_LIBRARY}" NAME)
    file(INSTALL "${KESTRUNE_VST2_LIBRARY}" DESTINATION "${vst2_folder}" USE_SOURCE_PERMISSIONS)
    list(APPEND folders "${vst2_folder}")
    list(APPEND plugins "${vst2_folder}/${library_name}")
endif()

# Under sudo, root made these folders and files in the user's home: they become the user's, so
# that a later install, an update or a removal needs no root. Other plug-ins in the folders stay
# as they are.
if(owner)
    foreach(path IN LISTS folders plugins)
        if(path IN_LIST folders)
            set(recursive "")
        else()
            set(recursive "-R")
        endif()
        execute_process(COMMAND chown ${recursive} "${owner}:" "$ENV{DESTDIR}${path}" RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "Could not give $ENV{DESTDIR}${path} to ${owner}")
        endif()
    endforeach()
endif()
