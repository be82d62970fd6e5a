#include "BlockRunner.h"
#include "HostedEditorSupport.h"
#include "SeededAudio.h"
#include "Vst2Host.h"
#include "X11Windows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

// The built VST 2.4 library in our own VST 2.4 host, which hands the plug-in an X window of its
// own as the parent of the editor (effEditOpen) and idles it as hosts do, while an audio thread
// runs blocks with moving automation.

using namespace kestrune::test;

namespace
{
std::string libraryPath()
{
    const char* fromEnvironment = std::getenv ("KESTRUNE_VST2_LIBRARY");
    return std::string (fromEnvironment != nullptr ? fromEnvironment : KESTRUNE_VST2_LIBRARY);
}

// Positions in the processor's parameter order.
constexpr int resonanceIndex = 2;
constexpr int startIndex = 5;

class HostedVst2Editor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        host = Vst2Host::load (libraryPath(), error);
        ASSERT_NE (host, nullptr) << error;

        parkPointer();
        host->open();
        host->setSampleRate (static_cast<float> (SeededAudio::sampleRate));
        host->setBlockSize (SeededAudio::blockSize);
        host->mainsChanged (true);

        audio = std::make_unique<BlockRunner> (
            [this,
             buffer = juce::AudioBuffer<float> (4, SeededAudio::blockSize),
             output = juce::AudioBuffer<float> (2, SeededAudio::blockSize),
             input = SeededAudio(),
             inputs = std::vector<float*> (4),
             outputs = std::vector<float*> (2)] (int index) mutable
            {
                if (automationMoving.load())
                {
                    host->setParameter (resonanceIndex, automatedResonance (index));
                    host->setParameter (startIndex, automatedStart (index));
                }

                input.fill (buffer);
                for (int channel = 0; channel < 4; ++channel)
                    inputs[static_cast<size_t> (channel)] = buffer.getWritePointer (channel);
                for (int channel = 0; channel < 2; ++channel)
                    outputs[static_cast<size_t> (channel)] = output.getWritePointer (channel);
                host->processReplacing (inputs.data(), outputs.data(), SeededAudio::blockSize);
            });
    }

    void TearDown() override
    {
        audio.reset();

        if (host != nullptr)
            host->mainsChanged (false);

        host.reset();
    }

    /** The editor open in a parent window of the size the plug-in asks for; closed with
        effEditClose before its parent window goes, as hosts do. */
    struct OpenEditor
    {
        explicit OpenEditor (Vst2Host& hostToUse) : host (hostToUse)
        {
            const auto rect = host.getEditorRect();
            EXPECT_TRUE (rect.has_value());
            parent = std::make_unique<XParentWindow> (rect ? rect->getWidth() : 420, rect ? rect->getHeight() : 435);
            EXPECT_NE (host.dispatch (Vst2::effEditOpen, 0, 0, reinterpret_cast<void*> (parent->id())), 0);
        }

        ~OpenEditor() { host.dispatch (Vst2::effEditClose); }

        Vst2Host& host;
        std::unique_ptr<XParentWindow> parent;
    };

    /** The window once the plug-in has drawn its face into it. */
    juce::Image face (const OpenEditor& editor)
    {
        return waitForPicture (
            editor.parent->id(),
            [this] { host->dispatch (Vst2::effEditIdle); },
            [] (const juce::Image& picture) { return showsThePlugInsFace (picture, 1); });
    }

    /** The same once it holds still outside the live displays. */
    juce::Image steadyPicture (const OpenEditor& editor)
    {
        return waitForSteadyPicture (
            editor.parent->id(),
            liveDisplayArea,
            [this] { host->dispatch (Vst2::effEditIdle); },
            [] (const juce::Image& picture) { return showsThePlugInsFace (picture, 1); });
    }

    std::unique_ptr<Vst2Host> host;
    std::atomic<bool> automationMoving { true };
    std::unique_ptr<BlockRunner> audio;
};
} // namespace

TEST_F (HostedVst2Editor, OpensInTheHostsWindowAtTheDesignSizeAsTheVst3EditorLooks)
{
    const auto rect = host->getEditorRect();
    ASSERT_TRUE (rect.has_value());
    EXPECT_EQ (rect->getWidth(), 420);
    EXPECT_EQ (rect->getHeight(), 435);

    const OpenEditor editor (*host);
    automationMoving.store (false);
    juce::Thread::sleep (50);
    host->setParameter (resonanceIndex, stillResonance);
    host->setParameter (startIndex, stillStart);

    const auto picture = steadyPicture (editor);
    ASSERT_TRUE (showsThePlugInsFace (picture, 1));
    EXPECT_EQ (editor.parent->childBounds().getWidth(), 420);
    EXPECT_EQ (editor.parent->childBounds().getHeight(), 435);
    EXPECT_TRUE (showsALiveSpectrum (picture, 1));

    // The same face as in the VST3 host, outside the live displays.
    EXPECT_TRUE (matchesGolden (withTheDisplaysMasked (picture, 1), "hosted-editor@1x", hostedTolerance));
}

TEST_F (HostedVst2Editor, OpensAndClosesFiftyTimesWithAudioRunningAndTheStateRestoredBetween)
{
    const auto blocksBefore = audio->blocksRun();

    for (int opening = 0; opening < 50; ++opening)
    {
        SCOPED_TRACE (opening);
        {
            const OpenEditor editor (*host);
            ASSERT_TRUE (showsThePlugInsFace (face (editor), 1));
        }

        const auto chunk = host->getChunk();
        ASSERT_FALSE (chunk.empty());
        host->setChunk (chunk);
    }

    EXPECT_GT (audio->blocksRun(), blocksBefore + 50);
    const auto rect = host->getEditorRect();
    ASSERT_TRUE (rect.has_value());
    EXPECT_EQ (rect->getWidth(), 420);
}
