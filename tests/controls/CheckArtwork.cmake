# Draws the background picture again and compares it with the committed one, byte for byte.
# Run as: cmake -DPROGRAM=<kestrune_artwork> -DOUTPUT=<png> -DCOMMITTED=<png> -P CheckArtwork.cmake
get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")
file(REMOVE "${OUTPUT}")

execute_process(COMMAND "${PROGRAM}" "${OUTPUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "kestrune_artwork failed: ${result}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUTPUT}" "${COMMITTED}" RESULT_VARIABLE different)
if(NOT different EQUAL 0)
    message(FATAL_ERROR "${OUTPUT} differs from ${COMMITTED}: the committed picture is not what "
        "resources/artwork draws. Draw it again with kestrune_artwork and look at it before committing it.")
endif()
message(STATUS "The committed background is what resources/artwork draws.")
