# What makes the plug-ins release-grade binaries:
# - every library they are made of, ours and JUCE's, is compiled with hidden visibility;
# - each format's module is linked with a version script that exports its entry points and
#   nothing else (processor/exports/);
# - Release builds are linked with JUCE's recommended link-time optimisation flags. The libraries
#   the plug-ins are made of are compiled with them as fat objects, which carry machine code beside
#   the optimiser's intermediate form, so that the tests link the very same objects without
#   link-time optimisation and stay quick to link.

option(KESTRUNE_LTO "Link the Release plug-ins with link-time optimisation (GCC)" ON)
# The two plug-ins link side by side, each optimising in this many processes (GCC alone would
# optimise one piece after another, and tell so in a warning).
set(KESTRUNE_LTO_JOBS 2 CACHE STRING "Processes of each plug-in's link-time optimisation")

# Sanitizer and fuzz builds test the code, not the shipped binaries; clang cannot write fat
# objects, and JUCE recommends no LTO flags for MinGW.
if(KESTRUNE_LTO AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT MINGW
   AND NOT KESTRUNE_SANITIZER AND NOT KESTRUNE_BUILD_FUZZERS)
    set(KESTRUNE_LINK_TIME_OPTIMISATION ON)
else()
    set(KESTRUNE_LINK_TIME_OPTIMISATION OFF)
endif()

# The static and object libraries of this project that <target> links, directly or not.
function(kestrune_libraries_linked_by target out_var)
    set(pending ${target})
    set(found)
    set(visited)
    while(pending)
        list(POP_FRONT pending current)
        if(current IN_LIST visited)
            continue()
        endif()
        list(APPEND visited ${current})

        foreach(property IN ITEMS LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
            get_target_property(libraries ${current} ${property})
            if(libraries STREQUAL "libraries-NOTFOUND")
                continue()
            endif()
            foreach(library IN LISTS libraries)
                string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${library}")
                if(NOT TARGET "${library}")
                    continue()
                endif()
                get_target_property(aliased ${library} ALIASED_TARGET)
                if(aliased)
                    set(library ${aliased})
                endif()
                get_target_property(imported ${library} IMPORTED)
                get_target_property(type ${library} TYPE)
                if(imported OR type STREQUAL "INTERFACE_LIBRARY")
                    continue()
                endif()
                list(APPEND pending ${library})
                if(type MATCHES "^(STATIC|OBJECT)_LIBRARY$")
                    list(APPEND found ${library})
                endif()
            endforeach()
        endforeach()
    endwhile()
    list(REMOVE_DUPLICATES found)
    set(${out_var} ${found} PARENT_SCOPE)
endfunction()

# Every executable, module and shared library target of the project.
function(kestrune_project_binaries out_var)
    set(folders "${PROJECT_SOURCE_DIR}")
    set(binaries)
    while(folders)
        list(POP_FRONT folders folder)
        get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
        list(APPEND folders ${subfolders})
        get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(type MATCHES "^(EXECUTABLE|MODULE_LIBRARY|SHARED_LIBRARY)$")
                list(APPEND binaries ${target})
            endif()
        endforeach()
    endwhile()
    set(${out_var} ${binaries} PARENT_SCOPE)
endfunction()

# kestrune_make_release_plugins(<plug-in target made by juce_add_plugin>)
# Call once every library of the plug-in is defined.
function(kestrune_make_release_plugins plugin)
    get_target_property(format_targets ${plugin} JUCE_ACTIVE_PLUGIN_TARGETS)

    set(libraries)
    foreach(format_target IN LISTS format_targets)
        kestrune_libraries_linked_by(${format_target} linked)
        list(APPEND libraries ${linked})
    endforeach()
    list(REMOVE_DUPLICATES libraries)

    set_target_properties(${libraries} PROPERTIES
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN TRUE)

    if(KESTRUNE_LINK_TIME_OPTIMISATION)
        get_target_property(lto_compile_flags juce::juce_recommended_lto_flags INTERFACE_COMPILE_OPTIONS)
        foreach(library IN LISTS libraries)
            target_compile_options(${library} PRIVATE
                ${lto_compile_flags} $<$<CONFIG:Release>:-ffat-lto-objects>)
        endforeach()
        foreach(format_target IN LISTS format_targets)
            target_link_libraries(${format_target} PRIVATE
                juce::juce_recommended_lto_flags $<$<CONFIG:Release>:-flto=${KESTRUNE_LTO_JOBS}>)
            # GCC 12 warns falsely about a copy in the VST3 SDK's string code once it is inlined
            # at link time, where the pragmas that JUCE wraps around the SDK no longer reach.
            target_link_options(${format_target} PRIVATE $<$<CONFIG:Release>:-Wno-stringop-overflow>)
        endforeach()

        # GCC optimises at link time whenever the objects carry the intermediate form; the other
        # binaries take the objects' machine code instead.
        kestrune_project_binaries(binaries)
        foreach(binary IN LISTS binaries)
            if(binary IN_LIST format_targets)
                continue()
            endif()
            kestrune_libraries_linked_by(${binary} linked)
            foreach(library IN LISTS linked)
                if(library IN_LIST libraries)
                    target_link_options(${binary} PRIVATE $<$<CONFIG:Release>:-fno-lto>)
                    break()
                endif()
            endforeach()
        endforeach()
    endif()

    # The version scripts of the ELF platforms, one per format; other platforms export through
    # the wrappers' own declarations.
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux" OR CMAKE_SYSTEM_NAME MATCHES "BSD")
        set(version_script_VST3 "${PROJECT_SOURCE_DIR}/processor/exports/Vst3.map")
        set(version_script_VST "${PROJECT_SOURCE_DIR}/processor/exports/Vst2.map")
        foreach(format_target IN LISTS format_targets)
            string(REGEX REPLACE "^${plugin}_" "" format "${format_target}")
            set(script "${version_script_${format}}")
            if(NOT script)
                message(FATAL_ERROR "No version script for the ${format} plug-in")
            endif()
            target_link_options(${format_target} PRIVATE "LINKER:--version-script=${script}")
            set_property(TARGET ${format_target} APPEND PROPERTY LINK_DEPENDS "${script}")
        endforeach()
    endif()
endfunction()
