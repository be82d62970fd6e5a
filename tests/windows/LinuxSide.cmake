# The Linux side of the Windows build's comparison with this build (tests/windows/CMakeLists.txt):
# built here, and run by the Windows build's tests before and after the Windows side, with the
# Linux plug-ins of this build.
add_executable(kestrune_linux_exchange
    ${CMAKE_CURRENT_LIST_DIR}/Exchange.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LinuxExchangeTest.cpp
    vst2/Vst2Host.cpp
    vst3/Vst3Effect.cpp
    vst3/Vst3Module.cpp
    vst3/Vst3SdkDefinitions.cpp)
target_include_directories(kestrune_linux_exchange PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/vst2 ${CMAKE_CURRENT_SOURCE_DIR}/vst3 ${PROJECT_SOURCE_DIR}/processor/vst2sdk)
target_include_directories(kestrune_linux_exchange SYSTEM PRIVATE
    $<TARGET_PROPERTY:juce::juce_vst3_headers,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(kestrune_linux_exchange PRIVATE kestrune_warnings GTest::gtest_main ${CMAKE_DL_LIBS})
target_compile_definitions(kestrune_linux_exchange PRIVATE
    KESTRUNE_VST3_MODULE="$<TARGET_FILE:kestrune_plugin_VST3>"
    KESTRUNE_VST2_LIBRARY="$<TARGET_FILE:kestrune_plugin_VST>")
add_dependencies(kestrune_linux_exchange kestrune_plugin_VST3 kestrune_plugin_VST)
