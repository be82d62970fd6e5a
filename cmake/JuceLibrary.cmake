# JUCE's modules, compiled once per configuration into a static library.
#
# kestrune_juce is what a plug-in is made of: JUCE's audio processors and GUI, no plug-in hosting.
# The plug-ins, our libraries and every test that does not host a plug-in through JUCE link it.
#
# kestrune_juce_hosting adds JUCE's VST3 hosting and juce_audio_utils, for the tests that load the
# built plug-in through JUCE's own hosting. Only those test hosts link it, and never together with
# kestrune_juce: a library of ours that such a host needs is compiled again against it
# (kestrune_add_hosting_variant), so every object of an executable sees one JUCE configuration.

# kestrune_add_juce_library(<target> MODULES <JUCE modules...> [DEFINITIONS <definitions...>])
function(kestrune_add_juce_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "EXCLUDE_FROM_ALL" "" "MODULES;DEFINITIONS")

    if(arg_EXCLUDE_FROM_ALL)
        add_library(${target} STATIC EXCLUDE_FROM_ALL)
    else()
        add_library(${target} STATIC)
    endif()

    target_link_libraries(${target}
        PRIVATE
            ${arg_MODULES}
        PUBLIC
            juce::juce_recommended_config_flags)

    # Debian's JUCE decodes images with the system's libpng and libjpeg; the Windows build with
    # cross-built copies of them (cmake/WindowsLibraries.cmake).
    if(WIN32)
        target_link_libraries(${target} PUBLIC kestrune_windows_image_libraries)
    else()
        target_link_libraries(${target} PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    endif()

    target_compile_definitions(${target}
        PUBLIC
            JUCE_WEB_BROWSER=0
            JUCE_USE_CURL=0
            JUCE_USE_FLAC=0
            JUCE_USE_OGGVORBIS=0
            JUCE_VST3_CAN_REPLACE_VST2=0
            JUCE_DISPLAY_SPLASH_SCREEN=0
            JUCE_REPORT_APP_USAGE=0
            JUCE_MODAL_LOOPS_PERMITTED=0
            JUCE_STRICT_REFCOUNTEDPOINTER=1
            JucePlugin_Build_Standalone=0
            JucePlugin_Enable_ARA=0
            ${arg_DEFINITIONS}
        INTERFACE
            $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)

    # Users of the library see JUCE's headers as system headers, so that our
    # stricter warnings apply to our code only.
    target_include_directories(${target} SYSTEM
        INTERFACE
            $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)

    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE TRUE
        VISIBILITY_INLINES_HIDDEN TRUE
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
endfunction()

kestrune_add_juce_library(kestrune_juce
    MODULES
        juce::juce_audio_processors
        juce::juce_gui_extra)

kestrune_add_juce_library(kestrune_juce_hosting EXCLUDE_FROM_ALL
    MODULES
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_gui_extra
    DEFINITIONS
        JUCE_PLUGINHOST_VST3=1)

# kestrune_add_hosting_variant(<target> <new target> [<library>=<its hosting variant>...])
# Makes <new target>: <target>'s sources, settings and dependencies, compiled against
# kestrune_juce_hosting instead of kestrune_juce. Dependencies named in the pairs
# "<library>=<its hosting variant>" are replaced by that variant. Libraries without JUCE, such as
# the engine, are shared as they are.
function(kestrune_add_hosting_variant target new_target)
    set(replacements "kestrune_juce=kestrune_juce_hosting" ${ARGN})

    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
        add_library(${new_target} STATIC EXCLUDE_FROM_ALL)
    elseif(type STREQUAL "OBJECT_LIBRARY")
        add_library(${new_target} OBJECT EXCLUDE_FROM_ALL)
    else()
        message(FATAL_ERROR "kestrune_add_hosting_variant: ${target} is a ${type}")
    endif()

    # Sources named relative to the original target's folder, made absolute for wherever the
    # variant is made.
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "^\\$<")
            get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${source_dir}")
        endif()
        target_sources(${new_target} PRIVATE "${source}")
    endforeach()

    foreach(property IN ITEMS
            INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FEATURES
            INTERFACE_INCLUDE_DIRECTORIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES
            INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS
            POSITION_INDEPENDENT_CODE VISIBILITY_INLINES_HIDDEN C_VISIBILITY_PRESET CXX_VISIBILITY_PRESET)
        get_target_property(value ${target} ${property})
        if(NOT value STREQUAL "value-NOTFOUND")
            set_property(TARGET ${new_target} PROPERTY ${property} "${value}")
        endif()
    endforeach()

    foreach(property IN ITEMS LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(libraries ${target} ${property})
        if(libraries STREQUAL "libraries-NOTFOUND")
            continue()
        endif()
        foreach(pair IN LISTS replacements)
            string(REPLACE "=" ";" pair "${pair}")
            list(GET pair 0 from)
            list(GET pair 1 to)
            # Plain entries and the $<LINK_ONLY:...> entries of a static library's private links.
            list(TRANSFORM libraries REPLACE "^${from}$" "${to}")
            list(TRANSFORM libraries REPLACE "^\\$<LINK_ONLY:${from}>$" "$<LINK_ONLY:${to}>")
        endforeach()
        set_property(TARGET ${new_target} PROPERTY ${property} "${libraries}")
    endforeach()
endfunction()

# Fails the configuration when an executable or module links both JUCE libraries, or when a
# plug-in links the hosting one. Call once every target is defined.
function(kestrune_check_juce_configurations plugin)
    kestrune_project_binaries(binaries)

    get_target_property(format_targets ${plugin} JUCE_ACTIVE_PLUGIN_TARGETS)
    foreach(binary IN LISTS binaries)
        kestrune_libraries_linked_by(${binary} linked)
        if("kestrune_juce_hosting" IN_LIST linked AND "kestrune_juce" IN_LIST linked)
            message(FATAL_ERROR "${binary} links both kestrune_juce and kestrune_juce_hosting")
        endif()
        if("kestrune_juce_hosting" IN_LIST linked AND binary IN_LIST format_targets)
            message(FATAL_ERROR "The plug-in ${binary} links JUCE's hosting library")
        endif()
    endforeach()
endfunction()
