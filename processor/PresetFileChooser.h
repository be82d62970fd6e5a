#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <string>

/** One file dialog of the preset bar: launched asynchronously, it reports the chosen path.

    Destroying the chooser while its dialog is open must keep the completion from running.
*/
class PresetFileChooser
{
public:
    /** What a dialog shows and allows. `flags` are juce::FileBrowserComponent flags. */
    struct Settings
    {
        juce::String title;
        juce::File initialFileOrDirectory;
        juce::String filePattern;
        int flags = 0;
    };

    /** Receives the full path of the first chosen file as UTF-8, or an empty path when the
        dialog was cancelled. Runs on the message thread.
    */
    using Completion = std::function<void (const std::string& chosenPath)>;

    using Factory = std::function<std::unique_ptr<PresetFileChooser> (const Settings&)>;

    virtual ~PresetFileChooser() = default;

    /** Opens the dialog and returns at once; `onClosed` runs when the dialog closes. */
    virtual void launch (Completion onClosed) = 0;
};
