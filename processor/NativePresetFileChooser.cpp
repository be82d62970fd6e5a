/*
 * Wraps one JUCE file dialog: create builds it from the settings, launch opens it without waiting,
 * and its callback reports one path.
 */
#include "NativePresetFileChooser.h"

NativePresetFileChooser::NativePresetFileChooser (const Settings& settings)
    : chooser (settings.title, settings.initialFileOrDirectory, settings.filePattern), flags (settings.flags)
{
}

// juce::FileChooser drops its completion when it is destroyed with the dialog still open.
void NativePresetFileChooser::launch (Completion onClosed)
{
    // The callback owns the completion, because launch returns before the dialog closes.
    chooser.launchAsync (flags,
                         [onClosed = std::move (onClosed)] (const juce::FileChooser& closed)
                         {
                             const juce::Array<juce::File> results = closed.getResults();
                             // A cancelled dialog gives an empty string; of several files, only
                             // the first is passed on.
                             onClosed (results.isEmpty() ? std::string()
                                                         : results.getReference (0).getFullPathName().toStdString());
                         });
}

std::unique_ptr<PresetFileChooser> NativePresetFileChooser::create (const Settings& settings)
{
    return std::make_unique<NativePresetFileChooser> (settings);
}
