/*
 * Exercises stepping through a preset folder, and loading and saving through fake dialogs, by
 * comparing the manager's last path, current name and parameter values after each action. Tests
 * put their files in the folder before building a manager, because the entry list is expected to
 * be filled once it is built. Steps take effect at once, while a dialog result is applied when
 * dispatchPendingMessages runs, so dialog tests launch, close, dispatch and then check. The last
 * path is the step position and is kept apart from the current name: dialog loads change the name
 * alone, and failed loads or saves move the position alone.
 */
#include "MessageLoop.h"
#include "PresetTestFixture.h"

#include <algorithm>
#include <filesystem>

namespace
{
class PresetManagerTest : public PresetTest
{
protected:
    // Three presets in the folder, each with its own resonance, so that a load shows which one.
    void writeThreePresets()
    {
        folder.writeFile ("Alpha.orv", presetWithResonance (0.1f));
        folder.writeFile ("Beta.orv", presetWithResonance (0.2f));
        folder.writeFile ("Gamma.orv", presetWithResonance (0.3f));
    }

    // Maps an entry back to the value its file was written with. An unlisted path gives -1, which
    // lies outside the 0 to 1 range of a normalised parameter, so the comparison in
    // expectLoadedEntry fails instead of matching by chance.
    float resonanceOf (const std::string& path) const
    {
        if (path == folder.pathOf ("Alpha.orv"))
            return 0.1f;
        if (path == folder.pathOf ("Beta.orv"))
            return 0.2f;
        if (path == folder.pathOf ("Gamma.orv"))
            return 0.3f;
        return -1.0f;
    }

    // Checks that the entry at `index` is the one last stepped to, and that it was loaded.
    void expectLoadedEntry (const PresetManager& manager, int index) const
    {
        // The path alone would not prove a load, since the position moves even when the file can't
        // be read. The name and the resonance show that the contents arrived. This works just for
        // the three files of writeThreePresets.
        const std::string& entry = manager.getPresetPath (index);
        EXPECT_EQ (manager.getLastPresetPath(), entry);
        EXPECT_EQ (manager.getCurrentPresetName(), manager.getBaseName (entry));
        EXPECT_NEAR (normalised ("RESONANCE_ID"), resonanceOf (entry), 1e-6) << entry;
    }

    // Lets tests find an entry without assuming the order in which the folder is listed. Gives -1
    // when the path is absent, so check the result before doing ring arithmetic with it: (-1 + 1)
    // % 4 would pass for a valid index 0.
    static int indexOf (const PresetManager& manager, const std::string& path)
    {
        for (int i = 0; i < manager.getPresetCount(); ++i)
            if (manager.getPresetPath (i) == path)
                return i;

        return -1;
    }

    // Closing hands the chosen path to the dialog's callback but applies nothing yet; call
    // dispatchPendingMessages afterwards to see the effect.
    void closeLoadDialog (const std::string& path) { FakeDialogs::close (*dialogs.loadDialog(), path); }
    void closeSaveDialog (const std::string& path) { FakeDialogs::close (*dialogs.saveDialog(), path); }
};

//==============================================================================
TEST_F (PresetManagerTest, AFreshManagerStepsNextToTheFirstAndPreviousToTheLastEntry)
{
    writeThreePresets();

    const auto forward = makeManager();
    ASSERT_EQ (forward->getPresetCount(), 3);
    EXPECT_EQ (forward->getCurrentPresetName(), "Default");
    EXPECT_EQ (forward->getLastPresetPath(), "");

    forward->loadNextPreset();
    expectLoadedEntry (*forward, 0);

    // A second manager is needed because the first one now has a position, and previous from entry
    // 0 would reach entry 2 by wrapping rather than by the rule for a fresh manager.
    const auto backward = makeManager();
    backward->loadPreviousPreset();
    expectLoadedEntry (*backward, 2);
}

TEST_F (PresetManagerTest, SteppingWrapsAroundBothWays)
{
    writeThreePresets();
    const auto manager = makeManager();

    for (const int expected : { 0, 1, 2, 0 })
    {
        manager->loadNextPreset();
        expectLoadedEntry (*manager, expected);
    }

    // Carries on from entry 0, where the loop above stopped, so the very first step back already
    // wraps to entry 2.
    for (const int expected : { 2, 1, 0, 2 })
    {
        manager->loadPreviousPreset();
        expectLoadedEntry (*manager, expected);
    }
}

// The parameter chooses between two ways of having no entries: true is an existing folder without
// a matching file, false is a folder that doesn't exist.
class EmptyList
    : public PresetManagerTest
    , public testing::WithParamInterface<bool>
{
};

TEST_P (EmptyList, StepsDoNothing)
{
    const bool folderExists = GetParam();

    // The contents are a valid preset, so it is the extension that must keep this file off the
    // list. If it were listed, a step would set the resonance to 0.9 and the comparison with the
    // earlier values would fail.
    if (folderExists)
        folder.writeFile ("c.txt", presetWithResonance (0.9f));

    const auto manager = makeManager (folderExists ? folder.path() : folder.pathOf ("missing"));
    const std::vector<float> before = allNormalised();

    manager->loadNextPreset();
    manager->loadPreviousPreset();

    EXPECT_EQ (manager->getPresetCount(), 0);
    EXPECT_EQ (manager->getCurrentPresetName(), "Default");
    EXPECT_EQ (manager->getLastPresetPath(), "");
    EXPECT_EQ (allNormalised(), before);
}

INSTANTIATE_TEST_SUITE_P (FolderOrNone, EmptyList, testing::Bool());

TEST_F (PresetManagerTest, AfterASaveIntoTheFolderStepsGoFromTheSavedEntry)
{
    writeThreePresets();
    const auto manager = makeManager();
    const std::string saved = folder.pathOf ("My.orv");

    // The first pass adds a fourth entry and the second overwrites the same file, so the count is
    // 4 both times. Saving again also puts the position back on the saved entry after the first
    // pass stepped away from it.
    for (const bool forward : { true, false })
    {
        parameters.setValueNormalised ("RESONANCE_ID", 0.7f);
        manager->save();
        closeSaveDialog (saved);
        dispatchPendingMessages();

        ASSERT_EQ (manager->getPresetCount(), 4);
        // Looked up after the dispatch, because the save rescans the folder and the new file may
        // land anywhere in the list.
        const int position = indexOf (*manager, saved);
        ASSERT_GE (position, 0);

        if (forward)
            manager->loadNextPreset();
        else
            manager->loadPreviousPreset();

        // Adding 3 modulo 4 is one step back without going negative: from position 0 previous
        // gives 3, and from position 3 next gives 0.
        const int expected = forward ? (position + 1) % 4 : (position + 3) % 4;
        EXPECT_EQ (manager->getLastPresetPath(), manager->getPresetPath (expected));
        EXPECT_EQ (manager->getCurrentPresetName(), manager->getBaseName (manager->getPresetPath (expected)));
    }
}

TEST_F (PresetManagerTest, ADialogLoadDoesNotMoveTheStepPosition)
{
    writeThreePresets();
    // The file sits in a subfolder and is still expected in the list, so the scan has to be
    // recursive.
    const std::string outside = folder.writeFile ("elsewhere/Outside.orv", presetWithResonance (0.9f));
    const auto manager = makeManager (folder.path());
    const int outsideIndex = indexOf (*manager, outside);
    ASSERT_GE (outsideIndex, 0);

    // In a fresh manager a dialog load leaves no position: next goes to the first entry.
    manager->load();
    closeLoadDialog (outside);
    dispatchPendingMessages();
    EXPECT_EQ (manager->getCurrentPresetName(), "Outside");
    EXPECT_NEAR (normalised ("RESONANCE_ID"), 0.9f, 1e-6);
    EXPECT_EQ (manager->getLastPresetPath(), "");

    manager->loadNextPreset();
    EXPECT_EQ (manager->getLastPresetPath(), manager->getPresetPath (0));

    // After a step, next goes on from the step, not from the file the dialog loaded.
    manager->load();
    // Two places on in a ring of four is always an entry other than Outside. With Outside at index
    // 3 this loads entry 1; if the load moved the position, the next step would reach 2 instead of
    // the expected 1.
    closeLoadDialog (manager->getPresetPath ((outsideIndex + 2) % 4));
    dispatchPendingMessages();

    manager->loadNextPreset();
    EXPECT_EQ (manager->getLastPresetPath(), manager->getPresetPath (1));
}

TEST_F (PresetManagerTest, TwoEntriesWithOneBaseNameStepFromTheFirstOfThem)
{
    folder.writeFile ("A/Same.orv", presetWithResonance (0.1f));
    folder.writeFile ("B/Same.orv", presetWithResonance (0.2f));
    folder.writeFile ("Other.orv", presetWithResonance (0.3f));
    folder.writeFile ("Fourth.orv", presetWithResonance (0.4f));
    const auto manager = makeManager();
    ASSERT_EQ (manager->getPresetCount(), 4);

    // Either of the two may be listed first, so min and max sort them out by index. The manager
    // finds its place by base name and takes the first match, which is why the lower index decides
    // where a step goes.
    const int first =
        std::min (indexOf (*manager, folder.pathOf ("A/Same.orv")), indexOf (*manager, folder.pathOf ("B/Same.orv")));
    const int second =
        std::max (indexOf (*manager, folder.pathOf ("A/Same.orv")), indexOf (*manager, folder.pathOf ("B/Same.orv")));

    // Walking backwards reaches the second entry from anywhere: a fresh manager starts at the end
    // of the list, and from the first entry the walk goes down to 0, wraps to the end and meets
    // the second before the first again. Going forwards from the second would restart at the
    // first.
    for (const bool forward : { true, false })
    {
        // Step onto the second entry of that name.
        for (int guard = 0; guard < 12 && manager->getLastPresetPath() != manager->getPresetPath (second); ++guard)
            manager->loadPreviousPreset();

        // The walk is capped at 12 steps, so stepping that never arrives ends in a failure here
        // rather than an endless loop.
        ASSERT_EQ (manager->getLastPresetPath(), manager->getPresetPath (second));

        if (forward)
            manager->loadNextPreset();
        else
            manager->loadPreviousPreset();

        // With the two entries at 1 and 3, standing on 3 counts as standing on 1: next gives 2
        // rather than 0, and previous gives 0 rather than 2.
        const int expected = forward ? (first + 1) % 4 : (first + 3) % 4;
        EXPECT_EQ (manager->getLastPresetPath(), manager->getPresetPath (expected)) << (forward ? "next" : "previous");
    }
}

TEST_F (PresetManagerTest, SteppingOntoAVanishedFileMovesThePositionOnly)
{
    writeThreePresets();
    const auto manager = makeManager();
    // Moves the parameters off their defaults, so that a failed load which reset them would show
    // up as a change.
    setAllAwayFromDefaults();
    const std::vector<float> before = allNormalised();

    // Removed after the manager was built, so the list still holds the path and the step has
    // something to fail on.
    std::filesystem::remove (manager->getPresetPath (0));
    manager->loadNextPreset();

    EXPECT_EQ (manager->getLastPresetPath(), manager->getPresetPath (0));
    EXPECT_EQ (manager->getCurrentPresetName(), "Default");
    EXPECT_EQ (allNormalised(), before);

    // Since the failed step still moved the position, stepping gets past the missing file instead
    // of trying it again and again.
    manager->loadNextPreset();
    expectLoadedEntry (*manager, 1);
}

TEST_F (PresetManagerTest, AStepFromANameThatNoEntryHasDoesNothing)
{
    writeThreePresets();
    const auto manager = makeManager();
    manager->save();
    // The save fails because the directory is missing, yet its path becomes the position. No entry
    // has the base name Nowhere, and that differs from having no position at all: steps then stay
    // put instead of going to the first or last entry.
    closeSaveDialog (folder.pathOf ("elsewhere-missing/Nowhere.orv"));
    dispatchPendingMessages();
    const std::vector<float> before = allNormalised();

    manager->loadNextPreset();
    manager->loadPreviousPreset();

    EXPECT_EQ (manager->getLastPresetPath(), folder.pathOf ("elsewhere-missing/Nowhere.orv"));
    EXPECT_EQ (manager->getCurrentPresetName(), "Default");
    EXPECT_EQ (allNormalised(), before);
}

//==============================================================================
TEST_F (PresetManagerTest, ALoadRunsInALaterMessageCallAndThenTellsTheOwner)
{
    const std::string path = folder.writeFile ("Later.orv", presetWithResonance (0.25f));
    const auto manager = makeManager();
    std::vector<std::string> namesSeenByOwner;
    // Records the name at the moment of the call, which proves that the load is complete before
    // the owner is told.
    manager->onDeferredStepFinished = [&] { namesSeenByOwner.push_back (manager->getCurrentPresetName()); };

    manager->load();
    ASSERT_EQ (dialogs.loadDialog()->launchCount, 1);
    closeLoadDialog (path);

    // The dialog is closed but no message has run, so the name and the resonance of 0.5 are still
    // those from before the load.
    EXPECT_EQ (manager->getCurrentPresetName(), "Default");
    EXPECT_NEAR (normalised ("RESONANCE_ID"), 0.5f, 1e-6);
    EXPECT_TRUE (namesSeenByOwner.empty());

    dispatchPendingMessages();

    EXPECT_EQ (manager->getCurrentPresetName(), "Later");
    EXPECT_NEAR (normalised ("RESONANCE_ID"), 0.25f, 1e-6);
    EXPECT_EQ (manager->getLastPresetPath(), "");
    EXPECT_EQ (namesSeenByOwner, std::vector<std::string> { "Later" });
}

TEST_F (PresetManagerTest, ASaveWritesTheFileSetsThePositionAndRescans)
{
    const auto manager = makeManager();
    int ownerNotices = 0;
    manager->onDeferredStepFinished = [&] { ++ownerNotices; };
    const std::string path = folder.pathOf ("Saved.orv");

    manager->save();
    closeSaveDialog (path);
    // The file is written in the later message too, not while the dialog closes.
    EXPECT_FALSE (fileExists (path));

    dispatchPendingMessages();

    EXPECT_TRUE (fileExists (path));
    EXPECT_EQ (manager->getLastPresetPath(), path);
    EXPECT_EQ (manager->getCurrentPresetName(), "Saved");
    // The folder was empty when the manager was built, so a count of 1 can come only from a new
    // scan after the write.
    EXPECT_EQ (manager->getPresetCount(), 1);
    EXPECT_EQ (ownerNotices, 1);
}

TEST_F (PresetManagerTest, ASaveThatCannotBeWrittenMovesOnlyThePosition)
{
    folder.writeFile ("Listed.orv", presetWithResonance (0.1f));
    const auto manager = makeManager();
    const std::string path = folder.pathOf ("missing/Lost.orv");

    manager->save();
    closeSaveDialog (path);
    dispatchPendingMessages();

    // The position is set whether or not the write succeeds, whereas the name changes on success
    // alone. The missing directory is not created either.
    EXPECT_EQ (manager->getLastPresetPath(), path);
    EXPECT_EQ (manager->getCurrentPresetName(), "Default");
    EXPECT_EQ (manager->getPresetCount(), 1);
    EXPECT_FALSE (fileExists (path));
}

TEST_F (PresetManagerTest, CancellingEitherDialogChangesNothing)
{
    writeThreePresets();
    const auto manager = makeManager();
    int ownerNotices = 0;
    manager->onDeferredStepFinished = [&] { ++ownerNotices; };
    const std::vector<float> before = allNormalised();

    manager->load();
    closeLoadDialog ("");
    manager->save();
    closeSaveDialog ("");
    dispatchPendingMessages();

    EXPECT_EQ (manager->getCurrentPresetName(), "Default");
    EXPECT_EQ (manager->getLastPresetPath(), "");
    EXPECT_EQ (manager->getPresetCount(), 3);
    EXPECT_EQ (allNormalised(), before);
    // A cancelled dialog must not notify the owner, even after pending messages have run.
    EXPECT_EQ (ownerNotices, 0);
}

TEST_F (PresetManagerTest, ADeferredStepAfterTheManagerIsGoneDoesNothing)
{
    const std::string path = folder.writeFile ("Late.orv", presetWithResonance (0.25f));
    auto manager = makeManager();
    int ownerNotices = 0;
    manager->onDeferredStepFinished = [&] { ++ownerNotices; };

    manager->load();
    closeLoadDialog (path);
    manager->save();
    closeSaveDialog (folder.pathOf ("Unwritten.orv"));
    // Both results are already queued here, so the messages outlive the manager and must notice
    // that it is gone before touching it or the parameters.
    manager.reset();

    dispatchPendingMessages();

    EXPECT_NEAR (normalised ("RESONANCE_ID"), 0.5f, 1e-6);
    EXPECT_FALSE (fileExists (folder.pathOf ("Unwritten.orv")));
    EXPECT_EQ (ownerNotices, 0);
}

TEST_F (PresetManagerTest, ADialogClosedAfterTheManagerIsGoneAppliesNothing)
{
    const std::string path = folder.writeFile ("Late.orv", presetWithResonance (0.25f));
    auto manager = makeManager();
    manager->load();
    manager->save();
    // The reverse order of the test above: the manager goes first, while both dialogs are still
    // open, so it is the dialog callbacks that must cope with its absence.
    manager.reset();

    closeLoadDialog (path);
    closeSaveDialog (folder.pathOf ("Unwritten.orv"));
    dispatchPendingMessages();

    EXPECT_NEAR (normalised ("RESONANCE_ID"), 0.5f, 1e-6);
    EXPECT_FALSE (fileExists (folder.pathOf ("Unwritten.orv")));
}

//==============================================================================
TEST_F (PresetManagerTest, TheDialogsAreBuiltOnceWithTheirTitlesFilesAndPattern)
{
    const auto manager = makeManager();

    // Both dialogs exist as soon as the manager is built, before any load or save is asked for.
    ASSERT_EQ (dialogs.built().size(), 2u);
    const auto save = dialogs.saveDialog();
    const auto load = dialogs.loadDialog();
    ASSERT_NE (save, nullptr);
    ASSERT_NE (load, nullptr);

    EXPECT_EQ (save->settings.initialFileOrDirectory.getFullPathName().toStdString(), folder.pathOf ("New Preset.orv"));
    EXPECT_EQ (save->settings.filePattern, "*.orv");
    // Compares the whole flag value, so an extra flag, such as JUCE's warning about overwriting,
    // would fail the test as well.
    EXPECT_EQ (save->settings.flags, juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles);

    EXPECT_EQ (load->settings.initialFileOrDirectory.getFullPathName().toStdString(), folder.path());
    EXPECT_EQ (load->settings.filePattern, "*.orv");
    EXPECT_EQ (load->settings.flags, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles);
}

TEST_F (PresetManagerTest, TheSaveDialogSuggestsTheFirstFreeNameAndKeepsSuggestingIt)
{
    folder.writeFile ("New Preset.orv", presetWithResonance (0.1f));
    const auto manager = makeManager();
    const auto save = dialogs.saveDialog();
    ASSERT_NE (save, nullptr);
    EXPECT_EQ (save->settings.initialFileOrDirectory.getFullPathName().toStdString(),
               folder.pathOf ("New Preset(2).orv"));

    // Saving under the suggested name uses it up. The second launch reuses the same dialog and
    // still offers New Preset(2).orv, as the free name is worked out when the dialog is built and
    // not at each launch.
    manager->save();
    closeSaveDialog (folder.pathOf ("New Preset(2).orv"));
    dispatchPendingMessages();
    manager->save();

    EXPECT_EQ (dialogs.built().size(), 2u);
    EXPECT_EQ (save->launchCount, 2);
    EXPECT_EQ (save->settings.initialFileOrDirectory.getFullPathName().toStdString(),
               folder.pathOf ("New Preset(2).orv"));
}
} // namespace
