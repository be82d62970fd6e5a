#include "GoldenImage.h"
#include "MessageLoop.h"
#include "PresetTestFixture.h"
#include "SeededAudio.h"
#include "Template01AudioProcessorEditor.h"

#include <gtest/gtest.h>

// The whole editor as a user first sees it, at 1x and 2x: the picture of its window after a
// second of a fixed noise input, so that the spectrum and the response curve are live.
// tests/golden/editor@2x.png is also the README's picture of the editor.

using namespace kestrune::test;

namespace
{
class EditorPicture : public PresetTest
{
protected:
    EditorPicture()
    {
        // Settings that show every kind of control away from its rest position.
        parameters.setValue ("RESONANCE_ID", 60.0f);
        parameters.setValue ("START_ID", 400.0f);
        parameters.setValue ("END_ID", 5000.0f);
        parameters.setValue ("SLOPE_ID", 1.0f);
        parameters.setValue ("INPUT_ID", 3.0f);
        parameters.setValue ("ATTACK_ID", 20.0f);
        parameters.setValue ("RELEASE_ID", 45.0f);
        parameters.setValue ("BIAS_ID", -30.0f);

        // LOCK goes on once START and END have reached the engine, so that it moves neither.
        SeededAudio audio;
        SeededAudio::prepare (processor);
        audio.process (processor, 10);
        parameters.setValue ("LOCK_ID", 1.0f);
        audio.process (processor, 80);
    }

    juce::Image pictureAt (double scale)
    {
        processor.parameterManager.setStateProperty ("scale_fac_id", scale);
        Template01AudioProcessorEditor editor (processor, { folder.path(), dialogs.factory() });
        editor.setVisible (true);
        // The choice boxes' notifications, and the range control's first poll, which moves its
        // handles from where they start (x 50 and 100) to START and END.
        auto& rangeControl = *editor.getChildComponent (0)->getChildComponent (7);
        EXPECT_TRUE (dispatchMessagesUntil ([&] { return rangeControl.getChildComponent (0)->getX() != 50; }));
        dispatchPendingMessages();
        return renderComponent (editor, 1.0f);
    }
};

// Noise differs between engines only where the spectrum's curve runs: a few hundred pixels of
// its edge may move a little.
const GoldenTolerance liveTolerance { 24, 800 };
} // namespace

TEST_F (EditorPicture, AtOneTimes)
{
    const auto picture = pictureAt (1.0);
    ASSERT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 420, 435));
    EXPECT_TRUE (matchesGolden (picture, "editor@1x", liveTolerance));
}

TEST_F (EditorPicture, AtTwoTimes)
{
    const auto picture = pictureAt (2.0);
    ASSERT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 840, 870));
    EXPECT_TRUE (matchesGolden (picture, "editor@2x", { 24, 4 * liveTolerance.maxDifferentPixels }));
}
