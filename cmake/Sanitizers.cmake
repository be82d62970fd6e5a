# Optional sanitizer build (-DKESTRUNE_SANITIZER=thread, address or undefined).
# It applies to everything, JUCE included, so that the sanitizer sees every
# access and every synchronisation.

if(KESTRUNE_SANITIZER)
    add_compile_options(-fsanitize=${KESTRUNE_SANITIZER} -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=${KESTRUNE_SANITIZER})
endif()
