# Fails when a plug-in target compiled anything other than JUCE's plug-in client sources.
# OBJECTS: the object files of the plug-in's shared-code and format targets.

set(foreign)
set(count 0)
foreach(object IN LISTS OBJECTS)
    math(EXPR count "${count} + 1")
    get_filename_component(name "${object}" NAME)
    if(NOT name MATCHES "^juce_audio_plugin_client_[A-Za-z0-9]+\\.cpp\\.o$")
        list(APPEND foreign "${object}")
    endif()
endforeach()

if(count EQUAL 0)
    message(FATAL_ERROR "No object files were given")
endif()

if(foreign)
    string(REPLACE ";" "\n  " foreign "${foreign}")
    message(FATAL_ERROR "The plug-in targets compile sources of their own:\n  ${foreign}")
endif()

message(STATUS "${count} objects, all of them JUCE's plug-in client")
