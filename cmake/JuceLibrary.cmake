# JUCE's modules, compiled once into one static library. The plug-in targets,
# the editor code and every test executable link this same library.

add_library(kestrune_juce STATIC)

target_link_libraries(kestrune_juce
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_gui_extra
    PUBLIC
        juce::juce_recommended_config_flags)

# Debian's JUCE decodes images with the system's libpng and libjpeg; the Windows build with
# cross-built copies of them (cmake/WindowsLibraries.cmake).
if(WIN32)
    target_link_libraries(kestrune_juce PUBLIC kestrune_windows_image_libraries)
else()
    target_link_libraries(kestrune_juce PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()

target_compile_definitions(kestrune_juce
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
        # The tests host the built plug-in through JUCE's own VST3 hosting.
        JUCE_PLUGINHOST_VST3=1
        JucePlugin_Build_Standalone=0
        JucePlugin_Enable_ARA=0
    INTERFACE
        $<TARGET_PROPERTY:kestrune_juce,COMPILE_DEFINITIONS>)

# Users of the library see JUCE's headers as system headers, so that our
# stricter warnings apply to our code only.
target_include_directories(kestrune_juce SYSTEM
    INTERFACE
        $<TARGET_PROPERTY:kestrune_juce,INCLUDE_DIRECTORIES>)

set_target_properties(kestrune_juce PROPERTIES
    POSITION_INDEPENDENT_CODE TRUE
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)
