/*
 * Stands in for real file dialogs: the factory records each dialog it builds, launching one merely
 * stores its completion, and the test later fires that completion through close.
 */
#include "FakeFileChooser.h"

#include <utility>

namespace
{
class FakeFileChooser final : public PresetFileChooser
{
public:
    explicit FakeFileChooser (std::shared_ptr<FakeDialogs::Dialog> dialogToUse) : dialog (std::move (dialogToUse)) {}

    void launch (Completion onClosed) override
    {
        dialog->pendingCompletion = std::move (onClosed);
        ++dialog->launchCount;
    }

private:
    std::shared_ptr<FakeDialogs::Dialog> dialog;
};
} // namespace

PresetFileChooser::Factory FakeDialogs::factory()
{
    // The lambda keeps a pointer to this object, which must outlive the factory's use.
    return [this] (const PresetFileChooser::Settings& settings)
    {
        // Shared with the chooser, so the record survives the chooser's destruction.
        auto dialog = std::make_shared<Dialog>();
        dialog->settings = settings;
        dialogs.push_back (dialog);
        return std::make_unique<FakeFileChooser> (dialog);
    };
}

std::shared_ptr<FakeDialogs::Dialog> FakeDialogs::find (const juce::String& title) const
{
    for (const auto& dialog : dialogs)
        if (dialog->settings.title == title)
            return dialog;

    return nullptr;
}

void FakeDialogs::close (Dialog& dialog, const std::string& chosenPath)
{
    // Emptied before the call, so a completion that launches again keeps its new entry, and a
    // second close does nothing.
    auto completion = std::exchange (dialog.pendingCompletion, nullptr);

    if (completion)
        completion (chosenPath);
}
