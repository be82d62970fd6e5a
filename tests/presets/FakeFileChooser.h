#pragma once

#include "PresetFileChooser.h"

#include <memory>
#include <string>
#include <vector>

/** File dialogs that a test closes on demand.

    The dialogs record how the preset manager built them, and keep the completion of their last
    launch in this shared object, so a test can close a dialog even after the manager (and the
    dialog object with it) is gone: the worst a real dialog could do.
*/
class FakeDialogs
{
public:
    struct Dialog
    {
        PresetFileChooser::Settings settings;
        PresetFileChooser::Completion pendingCompletion;
        int launchCount = 0;
    };

    /** The factory to hand to the preset manager. */
    PresetFileChooser::Factory factory();

    /** The dialogs in the order in which the manager built them. */
    const std::vector<std::shared_ptr<Dialog>>& built() const { return dialogs; }

    /** The dialog with the given title, or none. */
    std::shared_ptr<Dialog> find (const juce::String& title) const;

    std::shared_ptr<Dialog> saveDialog() const { return find ("Choose output file location..."); }
    std::shared_ptr<Dialog> loadDialog() const { return find ("Choose preset..."); }

    /** Closes the dialog's open launch with the path; an empty path is a cancel. */
    static void close (Dialog& dialog, const std::string& chosenPath);

private:
    std::vector<std::shared_ptr<Dialog>> dialogs;
};
