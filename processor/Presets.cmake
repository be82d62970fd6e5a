# The presets, in the processor library: the preset manager with its file dialogs, and the
# platform's common application data folder and directory reading.
target_sources(kestrune_processor PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/NativePresetFileChooser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetManager.cpp)

if(WIN32)
    target_sources(kestrune_processor PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/CommonAppDataFolderWindows.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DirectoryReaderWindows.cpp
        ${CMAKE_CURRENT_LIST_DIR}/WindowsText.cpp)
    target_link_libraries(kestrune_processor PRIVATE shell32)
else()
    target_sources(kestrune_processor PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/CommonAppDataFolderPosix.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DirectoryReaderPosix.cpp)
endif()
