/*
 * Takes the editor through openings, resizes, corner drags and state restores, and checks how the
 * window and the stored factor feed each other. Opening sizes the window from the factor in the
 * processor's state; each layout then derives a factor from the window's height, holds it within 1
 * to 3, scales the main component by it and stores it back. One processor serves a whole test, so
 * the factor outlives any single editor. A test therefore stores a factor before open() for it to
 * count, and passes an open editor to close() before it opens another.
 */
#include "MouseDriver.h"
#include "Template01AudioProcessor.h"
#include "Template01AudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <memory>
#include <thread>

// The editor window's size, its main component's scale and the resize corner, as a host and a
// user change them, and the factor kept in the plug-in state.

namespace
{
const juce::Identifier scaleId { "scale_fac_id" };

class EditorScaling : public ::testing::Test
{
protected:
    /** Opens the editor as a host does. */
    std::unique_ptr<juce::AudioProcessorEditor> open()
    {
        // JUCE returns the active editor if there is one, so a second call without close() would
        // give two pointers the same editor to delete.
        return std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditorIfNeeded());
    }

    void close (std::unique_ptr<juce::AudioProcessorEditor>& editor)
    {
        // The processor has to forget its active editor while the object still exists; only then
        // may it be destroyed, and the next open() builds a new one.
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    void storeScale (double scale) { processor.parameterManager.setStateProperty (scaleId, scale); }

    juce::var storedScale() const { return processor.parameterManager.getStateProperty (scaleId); }

    static juce::Component& mainComponentOf (juce::AudioProcessorEditor& editor)
    {
        return *editor.getChildComponent (0);
    }

    static juce::Component& cornerOf (juce::AudioProcessorEditor& editor) { return *editor.getChildComponent (1); }

    Template01AudioProcessor processor;
};

/** A size that a host gives the editor, and what the editor makes of it. */
struct SizeCase
{
    int width;
    int height;
    // The side is a fortieth of the width and the corner ends at the window's edge, each value
    // truncated: 420 x 435 gives 10.5, so x 409.5, y 424.5 and side 10.5 become 409, 424 and 10.
    juce::Rectangle<int> corner;
    float scale;
};

void expectLaidOutFor (juce::AudioProcessorEditor& editor, const SizeCase& c, const juce::var& stored)
{
    SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));

    // The main component keeps its design bounds at every size; only its transform grows, so its
    // children are laid out in design units throughout.
    auto& main = *editor.getChildComponent (0);
    EXPECT_EQ (main.getBounds().toString(), "0 0 420 435");
    EXPECT_EQ (main.getTransform(), juce::AffineTransform::scale (c.scale));
    EXPECT_EQ (editor.getChildComponent (1)->getBounds().toString(), c.corner.toString());
    // Both sides are compared as floats, because the expected factor is a float quotient such as
    // 652 / 435 while the state holds a double.
    EXPECT_FLOAT_EQ (static_cast<float> (static_cast<double> (stored)), c.scale);
}
} // namespace

TEST_F (EditorScaling, OpensAtTheDesignSizeWithoutAStoredFactorAndStoresOne)
{
    // A fresh processor has no factor at all, which shows that the 1.0 found below comes from the
    // opening itself.
    ASSERT_TRUE (storedScale().isVoid());

    auto editor = open();

    EXPECT_EQ (editor->getWidth(), 420);
    EXPECT_EQ (editor->getHeight(), 435);
    EXPECT_EQ (storedScale(), juce::var (1.0));
    EXPECT_TRUE (editor->isResizable());
    EXPECT_EQ (editor->resizableCorner, nullptr);
}

TEST_F (EditorScaling, HoldsTheMainComponentAndThenTheCornerAboveIt)
{
    auto editor = open();

    // The other tests reach both children by these indices. The later child lies in front, so the
    // corner gets the mouse where the two overlap.
    ASSERT_EQ (editor->getNumChildComponents(), 2);
    EXPECT_NE (dynamic_cast<KestruneEditorComponent*> (editor->getChildComponent (0)), nullptr);
    EXPECT_NE (dynamic_cast<OrvaneResizeCorner*> (editor->getChildComponent (1)), nullptr);
    EXPECT_TRUE (editor->getChildComponent (0)->isVisible());
    EXPECT_TRUE (editor->getChildComponent (1)->isVisible());
}

TEST_F (EditorScaling, LaysOutEverySizeByItsHeightAndTheCornerByItsWidth)
{
    // The factor is the height over 435: 652 gives about 1.499 although 630 / 420 is 1.5, 400
    // gives 0.92 and is raised to 1, and 1600 gives 3.68 and is cut to 3.
    const SizeCase cases[] = {
        { 420, 435, { 409, 424, 10, 10 }, 1.0f },
        { 630, 652, { 614, 636, 15, 15 }, 652.0f / 435.0f },
        { 840, 870, { 819, 849, 21, 21 }, 2.0f },
        { 1260, 1305, { 1228, 1273, 31, 31 }, 3.0f },
        // Off the ratio: only the height counts, and the main component is cut off.
        { 1000, 400, { 975, 375, 25, 25 }, 1.0f },
        { 500, 870, { 487, 857, 12, 12 }, 2.0f },
        // Beyond the range, the scale stays within 1 to 3.
        { 300, 300, { 292, 292, 7, 7 }, 1.0f },
        { 1500, 1600, { 1462, 1562, 37, 37 }, 3.0f },
    };

    auto editor = open();

    for (const auto& c : cases)
    {
        // setSize bypasses the constrainer, so sizes off the ratio and beyond the limits reach the
        // layout too.
        editor->setSize (c.width, c.height);
        expectLaidOutFor (*editor, c, storedScale());
    }
}

TEST_F (EditorScaling, OpensAtAStoredFactorOfTwoWithTheMainComponentScaledByTwo)
{
    storeScale (2.0);

    auto editor = open();

    EXPECT_EQ (editor->getWidth(), 840);
    EXPECT_EQ (editor->getHeight(), 870);
    expectLaidOutFor (*editor, { 840, 870, { 819, 849, 21, 21 }, 2.0f }, storedScale());
}

TEST_F (EditorScaling, AStoredOneAndAHalfTruncatesToTheHeightsFactorAndIsThenStable)
{
    // The height 435 * 1.5 = 652.5 truncates to 652, and the layout replaces 1.5 by 652 / 435.
    storeScale (1.5);

    auto first = open();
    EXPECT_EQ (first->getWidth(), 630);
    EXPECT_EQ (first->getHeight(), 652);
    EXPECT_EQ (static_cast<double> (storedScale()), static_cast<double> (652.0f / 435.0f));
    close (first);

    // From about 1.49885 the width is 629.5, truncated to 629, while the height comes back as 652.
    // The same height yields the same factor, so later openings shrink no further.
    for (int opening = 0; opening < 3; ++opening)
    {
        auto again = open();
        EXPECT_EQ (again->getWidth(), 629) << opening;
        EXPECT_EQ (again->getHeight(), 652) << opening;
        close (again);
    }
}

TEST_F (EditorScaling, AFactorBeyondTheRangeSizesTheWindowButTheLayoutClampsIt)
{
    storeScale (0.5);

    auto editor = open();

    EXPECT_EQ (editor->getWidth(), 210);
    EXPECT_EQ (editor->getHeight(), 217);
    // A height of 217 would give about 0.5; the layout raises that to 1, which is the identity
    // transform, and stores 1 in place of 0.5.
    EXPECT_EQ (mainComponentOf (*editor).getTransform(), juce::AffineTransform());
    EXPECT_EQ (storedScale(), juce::var (1.0));
}

// A state from elsewhere could name any factor; the editor never asks its host for a window
// larger than 3x or for one of no size.
TEST_F (EditorScaling, AFactorNoEditorWritesOpensWithinTheRange)
{
    const struct
    {
        juce::var stored;
        int width;
        int height;
    } cases[] = {
        { juce::var (1.0e30), 1260, 1305 },
        { juce::var (7.0), 1260, 1305 },
        { juce::var (std::numeric_limits<double>::quiet_NaN()), 420, 435 },
        { juce::var (-2.0), 420, 435 },
        { juce::var ("not a number"), 420, 435 },
    };

    for (const auto& c : cases)
    {
        // Set anew in each round, since the layout of the previous opening has overwritten the
        // factor with one in range.
        processor.parameterManager.setStateProperty (scaleId, c.stored);

        auto editor = open();
        EXPECT_EQ (editor->getWidth(), c.width) << c.stored.toString();
        EXPECT_EQ (editor->getHeight(), c.height) << c.stored.toString();
        close (editor);
    }
}

TEST_F (EditorScaling, TheConstrainerKeepsTheRatioWithinOneToThreeTimesTheDesignSize)
{
    auto editor = open();
    auto* limits = editor->getConstrainer();

    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 420);
    EXPECT_EQ (limits->getMinimumHeight(), 435);
    EXPECT_EQ (limits->getMaximumWidth(), 1260);
    EXPECT_EQ (limits->getMaximumHeight(), 1305);
    // This is 420 / 435 rounded to float and widened again; the quotient in double differs from
    // the eighth decimal on, and the comparison is exact.
    EXPECT_EQ (limits->getFixedAspectRatio(), 0.9655172228813171);
}

TEST_F (EditorScaling, DraggingTheCornerStaysWithinTheLimitsAndKeepsTheRatio)
{
    auto editor = open();
    auto& corner = cornerOf (*editor);
    kestrune::test::MouseDriver mouse (corner);

    const auto dragBy = [&] (juce::Point<float> offset)
    {
        // The grip lies inside the corner even at its smallest, 10 x 10. Each drag starts from the
        // size that the one before it left.
        const juce::Point<float> grip { 8.0f, 8.0f };
        mouse.press (grip);
        mouse.drag (grip + offset);
        mouse.release (grip + offset);
    };

    dragBy ({ 5000.0f, 5000.0f });
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1260, 1305));
    EXPECT_FLOAT_EQ (static_cast<float> (static_cast<double> (storedScale())), 3.0f);

    dragBy ({ -5000.0f, -5000.0f });
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 420, 435));

    dragBy ({ 0.0f, 435.0f });
    EXPECT_EQ (editor->getHeight(), 870);
    EXPECT_NEAR (editor->getWidth(), 840, 1);
    EXPECT_FLOAT_EQ (static_cast<float> (static_cast<double> (storedScale())), 2.0f);

    // The width leads here: about 840 + 210 = 1050, and the height follows to about 1087. The
    // tolerance leaves room for rounding to whole pixels.
    dragBy ({ 210.0f, 0.0f });
    EXPECT_NEAR (static_cast<double> (editor->getWidth()) / editor->getHeight(), 420.0 / 435.0, 0.002);
    EXPECT_GT (editor->getWidth(), 1000);
}

TEST_F (EditorScaling, AStateRestoredWhileOpenDoesNotResizeTheEditorButTheNextOpening)
{
    auto editor = open();

    juce::MemoryBlock scaledState;
    {
        Template01AudioProcessor other;
        other.parameterManager.setStateProperty (scaleId, 2.0);
        other.getStateInformation (scaledState);
    }

    // The factor is read at opening only. No layout runs between this call and close(), so the
    // restored 2.0 is still there for the next editor.
    processor.setStateInformation (scaledState.getData(), static_cast<int> (scaledState.getSize()));

    EXPECT_EQ (editor->getWidth(), 420);
    EXPECT_EQ (editor->getHeight(), 435);
    EXPECT_EQ (mainComponentOf (*editor).getTransform(), juce::AffineTransform());
    close (editor);

    auto reopened = open();
    EXPECT_EQ (reopened->getWidth(), 840);
    EXPECT_EQ (reopened->getHeight(), 870);
}

// A host may ask for the state on any thread while the window is resized: every chunk it gets
// holds a whole tree with one factor of some layout.
TEST_F (EditorScaling, AStateCallOnAnotherThreadSeesEveryTreeWholeWhileLayoutsStoreTheFactor)
{
    // Opened before the thread starts, so that the very first chunk already holds a factor.
    auto editor = open();
    std::atomic<bool> stopping { false };
    std::atomic<int> chunks { 0 };
    std::atomic<int> broken { 0 };

    std::thread hostThread (
        [&]
        {
            while (!stopping.load())
            {
                juce::MemoryBlock chunk;
                processor.getStateInformation (chunk);
                const auto xml =
                    juce::AudioProcessor::getXmlFromBinary (chunk.getData(), static_cast<int> (chunk.getSize()));
                // A missing factor reads as 0, which the range check below counts as broken.
                const auto scale = xml != nullptr ? xml->getDoubleAttribute (scaleId, 0.0) : 0.0;

                if (xml == nullptr || !xml->hasTagName ("Kestrune_1") || xml->getNumChildElements() != 13 ||
                    scale < 1.0 || scale > 3.0)
                    broken.fetch_add (1);

                chunks.fetch_add (1);
            }
        });

    // Runs on past 2000 layouts if need be, until the other thread has taken at least 100 chunks,
    // so a slow start cannot leave the test without overlap.
    for (int layout = 0; layout < 2000 || chunks.load() < 100; ++layout)
    {
        // Heights run from 435 to 1305, factors 1 to 3. As 37 and 871 share no divisor, 871 steps
        // visit each height once, in jumps.
        const int height = 435 + (layout * 37) % 871;
        editor->setSize (height * 420 / 435, height);
    }

    // The thread uses the processor and the local counters, so it has to be joined before they go
    // and before the count is judged.
    stopping.store (true);
    hostThread.join();

    EXPECT_EQ (broken.load(), 0) << "of " << chunks.load();
}
