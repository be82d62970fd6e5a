#pragma once

#include "PresetFileChooser.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The platform's native file dialog, with no parent component. */
class NativePresetFileChooser final : public PresetFileChooser
{
public:
    explicit NativePresetFileChooser (const Settings& settings);

    void launch (Completion onClosed) override;

    static std::unique_ptr<PresetFileChooser> create (const Settings& settings);

private:
    juce::FileChooser chooser;
    int flags;
};
