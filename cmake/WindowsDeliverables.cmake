# The two Windows deliverables in one folder, laid out as a Windows user copies them: the VST3
# bundle Kestrune.vst3 (the library in Contents/x86_64-win) and the VST 2.4 library Kestrune.dll.
# They are the built libraries without their symbol tables and the debugging sections that
# MinGW's static run-time libraries bring along; exports and resources stay.

set(KESTRUNE_WINDOWS_DELIVERABLES_DIR "${CMAKE_BINARY_DIR}/deliverables"
    CACHE INTERNAL "Folder of the Windows deliverables")

set(deliverables "${KESTRUNE_WINDOWS_DELIVERABLES_DIR}")
set(KESTRUNE_WINDOWS_VST3_MODULE "${deliverables}/Kestrune.vst3/Contents/x86_64-win/Kestrune.vst3"
    CACHE INTERNAL "The VST3 library inside the delivered bundle")
set(KESTRUNE_WINDOWS_VST2_LIBRARY "${deliverables}/Kestrune.dll"
    CACHE INTERNAL "The delivered VST 2.4 library")

add_custom_command(
    OUTPUT "${KESTRUNE_WINDOWS_VST3_MODULE}" "${KESTRUNE_WINDOWS_VST2_LIBRARY}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${deliverables}/Kestrune.vst3"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${deliverables}/Kestrune.vst3/Contents/x86_64-win"
    COMMAND "${CMAKE_STRIP}" --strip-all -o "${KESTRUNE_WINDOWS_VST3_MODULE}" "$<TARGET_FILE:kestrune_plugin_VST3>"
    COMMAND "${CMAKE_STRIP}" --strip-all -o "${KESTRUNE_WINDOWS_VST2_LIBRARY}" "$<TARGET_FILE:kestrune_plugin_VST>"
    DEPENDS kestrune_plugin_VST3 kestrune_plugin_VST
    COMMENT "Writing the Windows deliverables into ${deliverables}"
    VERBATIM)

add_custom_target(kestrune_windows_deliverables ALL
    DEPENDS "${KESTRUNE_WINDOWS_VST3_MODULE}" "${KESTRUNE_WINDOWS_VST2_LIBRARY}")
