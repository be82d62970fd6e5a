# Every name, code and version under which hosts know the plug-in, in one place.
# The JUCE library, the plug-in targets and the tests all read these variables.

set(KESTRUNE_PRODUCT_NAME "Kestrune")
set(KESTRUNE_COMPANY_NAME "Orvane Audio")
set(KESTRUNE_VERSION "1.0")
set(KESTRUNE_MANUFACTURER_CODE "Or4v")
set(KESTRUNE_PLUGIN_CODE "Ks7r")
set(KESTRUNE_BUNDLE_ID "com.Orvane Audio.Kestrune")

# The description that the Windows version resource (FileDescription) and the AAX package
# names carry: the product name itself.
set(KESTRUNE_DESCRIPTION "${KESTRUNE_PRODUCT_NAME}")

# The factory's vendor URL and e-mail, both empty.
set(KESTRUNE_COMPANY_WEBSITE "")
set(KESTRUNE_COMPANY_EMAIL "")

# VST3: the sub-category of the audio module and controller classes.
set(KESTRUNE_VST3_CATEGORIES "Fx")

# VST 2.4: the category the dispatcher answers (an effect).
set(KESTRUNE_VST2_CATEGORY kPlugCategEffect)

# AAX: identifier, no category, bypass allowed, the framework's default multi-mono support.
# The AAX SDK is Avid's and is not available on Linux build machines; a machine that has it
# only adds AAX to the formats below (and points juce_set_aax_sdk_path at the SDK).
set(KESTRUNE_AAX_IDENTIFIER "com.Orvane Audio.Kestrune")
set(KESTRUNE_AAX_CATEGORY ePlugInCategory_None)
set(KESTRUNE_AAX_DISABLE_BYPASS FALSE)
set(KESTRUNE_AAX_DISABLE_MULTI_MONO FALSE)

# What kind of plug-in hosts see: an audio effect with an editor, no MIDI in or out.
set(KESTRUNE_IS_SYNTH FALSE)
set(KESTRUNE_NEEDS_MIDI_INPUT FALSE)
set(KESTRUNE_NEEDS_MIDI_OUTPUT FALSE)
set(KESTRUNE_IS_MIDI_EFFECT FALSE)

# The plug-in formats built on this platform: VST3 and VST 2.4.
set(KESTRUNE_PLUGIN_FORMATS VST3 VST)
