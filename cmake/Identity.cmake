# Every name, code and version under which hosts know the plug-in, in one place.
# The JUCE library, the plug-in targets and the tests all read these variables.

set(KESTRUNE_PRODUCT_NAME "Kestrune")
set(KESTRUNE_COMPANY_NAME "Orvane Audio")
set(KESTRUNE_VERSION "1.0")
set(KESTRUNE_MANUFACTURER_CODE "Or4v")
set(KESTRUNE_PLUGIN_CODE "Ks7r")
set(KESTRUNE_VST3_CATEGORIES "Fx")
set(KESTRUNE_BUNDLE_ID "com.Orvane Audio.Kestrune")

# AAX: identifier, no category, bypass allowed. The AAX SDK is not available on
# Linux build machines; these settings are used where the SDK is present.
set(KESTRUNE_AAX_IDENTIFIER "com.Orvane Audio.Kestrune")
set(KESTRUNE_AAX_CATEGORY "")
set(KESTRUNE_AAX_DISABLE_BYPASS FALSE)

# What kind of plug-in hosts see: an audio effect with an editor, no MIDI in or out.
set(KESTRUNE_IS_SYNTH FALSE)
set(KESTRUNE_NEEDS_MIDI_INPUT FALSE)
set(KESTRUNE_NEEDS_MIDI_OUTPUT FALSE)
set(KESTRUNE_IS_MIDI_EFFECT FALSE)

# The plug-in formats built on this platform.
set(KESTRUNE_PLUGIN_FORMATS VST3)
