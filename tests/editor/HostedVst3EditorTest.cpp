#include "BlockRunner.h"
#include "HostedEditorSupport.h"
#include "MessageLoop.h"
#include "SeededAudio.h"
#include "X11Windows.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <memory>

// The built Kestrune.vst3, hosted through the framework's VST3 hosting as hosts do, with its
// editor in a real top-level window on the X display and an audio thread running blocks with
// moving automation beside it.

using namespace kestrune::test;

namespace
{
const juce::String bundlePath =
    juce::SystemStats::getEnvironmentVariable ("KESTRUNE_VST3_BUNDLE", KESTRUNE_VST3_BUNDLE);

/** The host's window: a top-level window on the desktop that holds the plug-in's view and
    follows its size. */
class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::AudioProcessorEditor* pluginView) : view (pluginView)
    {
        setOpaque (true);
        addAndMakeVisible (*view);
        setBounds (view->getLocalBounds());
        addToDesktop (0);
        setVisible (true);
    }

    ~HostWindow() override { view.reset(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    void childBoundsChanged (juce::Component*) override { setSize (view->getWidth(), view->getHeight()); }

    juce::AudioProcessorEditor& getView() { return *view; }

    unsigned long windowId()
    {
        return static_cast<unsigned long> (reinterpret_cast<juce::pointer_sized_uint> (getWindowHandle()));
    }

private:
    std::unique_ptr<juce::AudioProcessorEditor> view;
};

class HostedVst3Editor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundlePath);
        ASSERT_EQ (found.size(), 1) << bundlePath;

        juce::String error;
        instance =
            format.createInstanceFromDescription (*found[0], SeededAudio::sampleRate, SeededAudio::blockSize, error);
        ASSERT_NE (instance, nullptr) << error;

        for (auto* parameter : instance->getParameters())
        {
            const auto name = parameter->getName (100);
            if (name == "Resonance")
                resonance = parameter;
            else if (name == "Start")
                start = parameter;
        }
        ASSERT_NE (resonance, nullptr);
        ASSERT_NE (start, nullptr);

        parkPointer();
        SeededAudio::prepare (*instance);
        audio = std::make_unique<BlockRunner> (
            [this,
             block = juce::AudioBuffer<float> (
                 std::max (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels()),
                 SeededAudio::blockSize),
             input = SeededAudio()] (int index) mutable
            {
                if (automationMoving.load())
                {
                    resonance->setValue (automatedResonance (index));
                    start->setValue (automatedStart (index));
                }

                input.fill (block);
                juce::MidiBuffer midi;
                instance->processBlock (block, midi);
            });
    }

    void TearDown() override
    {
        window.reset();
        audio.reset();

        if (instance != nullptr)
            instance->releaseResources();

        instance.reset();
    }

    void open()
    {
        auto* view = instance->createEditorIfNeeded();
        ASSERT_NE (view, nullptr);
        window = std::make_unique<HostWindow> (view);
    }

    void close()
    {
        window.reset();
        dispatchPendingMessages();
    }

    /** Holds the automation still at fixed values and lets the editor catch up. */
    void holdAutomationStill()
    {
        automationMoving.store (false);
        idle (50); // a block under way may still move them once
        resonance->setValueNotifyingHost (stillResonance);
        start->setValueNotifyingHost (stillStart);
        idle (300);
    }

    static void idle (int milliseconds)
    {
        dispatchMessagesUntil ([] { return false; }, milliseconds);
    }

    /** The window once the plug-in has drawn its face into it. */
    juce::Image face()
    {
        return waitForPicture (
            window->windowId(),
            [] { dispatchPendingMessages(); },
            [] (const juce::Image& picture) { return showsThePlugInsFace (picture, 1); });
    }

    /** The window once the plug-in has drawn its face into it and the picture holds still. */
    juce::Image steadyPicture (int scale)
    {
        return waitForSteadyPicture (
            window->windowId(),
            liveDisplayArea * scale,
            [] { dispatchPendingMessages(); },
            [scale] (const juce::Image& picture) { return showsThePlugInsFace (picture, scale); });
    }

    /** The window at the scale: its size, a live spectrum, and the rest as its golden image. */
    void expectPictureAt (int scale)
    {
        SCOPED_TRACE (juce::String (scale) + "x");
        EXPECT_EQ (window->getView().getWidth(), 420 * scale);
        EXPECT_EQ (window->getView().getHeight(), 435 * scale);

        const auto picture = steadyPicture (scale);
        ASSERT_TRUE (picture.isValid());

        // The spectrum moves with the audio, so only its presence counts.
        EXPECT_TRUE (showsALiveSpectrum (picture, scale));

        const auto masked = withTheDisplaysMasked (picture, scale);
        EXPECT_TRUE (matchesGolden (masked, "hosted-editor@" + juce::String (scale) + "x", hostedTolerance));
    }

    juce::MemoryBlock state()
    {
        juce::MemoryBlock block;
        instance->getStateInformation (block);
        return block;
    }

    juce::VST3PluginFormat format;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::AudioProcessorParameter* resonance = nullptr;
    juce::AudioProcessorParameter* start = nullptr;
    std::atomic<bool> automationMoving { true };
    std::unique_ptr<BlockRunner> audio;
    std::unique_ptr<HostWindow> window;
};
} // namespace

TEST_F (HostedVst3Editor, ShowsTheEditorAtOneTwoAndThreeTimesAsResizedThroughTheView)
{
    open();
    idle (300);
    holdAutomationStill();
    expectPictureAt (1);

    // The host resizes its window; the view's size constraint and onSize reach the editor.
    window->getView().setSize (840, 870);
    holdAutomationStill();
    expectPictureAt (2);

    window->getView().setSize (1260, 1305);
    holdAutomationStill();
    expectPictureAt (3);

    // The scale is kept in the plug-in's state: the next opening has it.
    close();
    open();
    EXPECT_EQ (window->getView().getWidth(), 1260);
    EXPECT_EQ (window->getView().getHeight(), 1305);
    EXPECT_GT (audio->blocksRun(), 100);
}

TEST_F (HostedVst3Editor, AHostResizeStaysWithinOneToThreeTimesAtTheRatio)
{
    open();
    idle (200);

    const struct
    {
        int width;
        int height;
        int expectedWidth;
        int expectedHeight;
    } cases[] = {
        { 3000, 3000, 1260, 1305 },
        { 100, 100, 420, 435 },
        { 630, 652, 629, 652 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        window->getView().setSize (c.width, c.height);
        idle (200);
        EXPECT_NEAR (window->getView().getWidth(), c.expectedWidth, 1);
        EXPECT_EQ (window->getView().getHeight(), c.expectedHeight);
        EXPECT_EQ (window->getWidth(), window->getView().getWidth());
    }
}

TEST_F (HostedVst3Editor, OpensAndClosesFiftyTimesWithAudioRunningAndTheStateRestoredBetween)
{
    const auto blocksBefore = audio->blocksRun();

    for (int opening = 0; opening < 50; ++opening)
    {
        SCOPED_TRACE (opening);
        open();
        ASSERT_TRUE (showsThePlugInsFace (face(), 1));
        close();

        const auto saved = state();
        instance->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    }

    EXPECT_GT (audio->blocksRun(), blocksBefore + 50);

    // Still the same plug-in: it opens once more at its size and draws its face.
    open();
    EXPECT_EQ (window->getView().getWidth(), 420);
    EXPECT_TRUE (showsThePlugInsFace (face(), 1));
}
