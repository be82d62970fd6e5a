#include "OrvaneComboBoxControl.h"
#include "BinaryData.h"
#include "ControlTestSupport.h"
#include "GoldenImage.h"
#include "MessageLoop.h"
#include "MouseDriver.h"
#include "OrvaneResourceLoading.h"

using namespace kestrune::test;

namespace
{
const juce::Colour bandColour { 0xFF4E4886 };
const juce::Colour textColour { 0xFFDCEDFF };
const juce::Colour popupColour { 0xFF0F0C44 };

juce::Label& textLabelOf (juce::ComboBox& box)
{
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return *label;

    throw std::runtime_error ("the box has no text label");
}

// The editor's SLOPE box: the small font at 15, four items, 104 by 30.
struct ComboBoxFixture : ProcessorFixture
{
    ComboBoxFixture() { setUpAsSlopeBox (box, 1); }

    OrvaneComboBoxControl box { state(), "SLOPE_ID" };
};
} // namespace

TEST_F (ComboBoxFixture, LaysOutItsTextAndChevronFromItsSize)
{
    struct Case
    {
        int width;
        int height;
        juce::Rectangle<int> label;
    };

    for (const auto c : { Case { 103, 30, { 2, 4, 93, 26 } }, Case { 104, 30, { 2, 4, 94, 26 } } })
    {
        box.setSize (c.width, c.height);
        EXPECT_EQ (textLabelOf (box).getBounds(), c.label) << c.width;
        EXPECT_EQ (textLabelOf (box).getJustificationType(), juce::Justification::centred);
        EXPECT_FLOAT_EQ (textLabelOf (box).getFont().getHeight(), 15.0f);
        EXPECT_EQ (textLabelOf (box).findColour (juce::Label::textColourId), textColour);
    }
}

// The chevron is fitted, centred, into (W - H + 13, 13, H - 22, H - 22): (86, 13, 8, 8) on a
// box of 103 by 30, whose apex lies at the bottom middle of that square.
TEST_F (ComboBoxFixture, DrawsTheChevronInItsBox)
{
    box.setSize (103, 30);

    // At scale 2 the pixel just right of the apex lies wholly inside the chevron's stroke.
    EXPECT_TRUE (colourNear (pixelAt (renderComponent (box, 2.0f), 2.0f, 90.0f, 18.0f), textColour));
    EXPECT_GT (pixelAt (renderComponent (box, 1.0f), 1.0f, 90.0f, 18.0f).getAlpha(), 128);

    for (const float scale : { 1.0f, 2.0f })
    {
        const auto picture = renderComponent (box, scale);

        // Nothing of the chevron outside its square.
        for (const float x : { 85.0f, 94.5f })
            for (float y = 0.0f; y < 30.0f; y += 0.5f)
                ASSERT_EQ (pixelAt (picture, scale, x, y).getAlpha(), 0) << x << ", " << y;
        for (float x = 86.0f; x < 94.0f; x += 0.5f)
            ASSERT_EQ (pixelAt (picture, scale, x, 12.5f).getAlpha(), 0) << x;
    }
}

TEST_F (ComboBoxFixture, ABoxTwentyTwoUnitsHighShowsNoChevron)
{
    box.setSize (103, 22);
    const auto picture = renderComponent (box, 2.0f);

    for (float x = 70.0f; x < 103.0f; x += 0.5f)
        for (float y = 0.0f; y < 22.0f; y += 0.5f)
            ASSERT_EQ (pixelAt (picture, 2.0f, x, y).getAlpha(), 0) << x << ", " << y;
}

// The band covers (0, 3, W, H - 3) while the pointer is over the box, and goes at the press,
// although the pointer stays.
TEST_F (ComboBoxFixture, ShowsTheHoverBandUntilPressed)
{
    box.setSize (103, 30);
    MouseDriver mouse (box);
    const auto bandShows = [this] (float scale)
    {
        const auto picture = renderComponent (box, scale);
        return colourNear (pixelAt (picture, scale, 4.0f, 3.0f), bandColour) &&
               colourNear (pixelAt (picture, scale, 102.5f, 29.5f), bandColour) &&
               colourNear (pixelAt (picture, scale, 30.0f, 28.0f), bandColour);
    };
    const auto aboveBandClear = [this] (float scale)
    {
        const auto picture = renderComponent (box, scale);
        return pixelAt (picture, scale, 4.0f, 2.5f).getAlpha() == 0 &&
               pixelAt (picture, scale, 60.0f, 2.5f).getAlpha() == 0;
    };

    EXPECT_FALSE (bandShows (1.0f));

    mouse.enter ({ 50.0f, 15.0f });
    for (const float scale : { 1.0f, 2.0f })
    {
        EXPECT_TRUE (bandShows (scale)) << scale;
        EXPECT_TRUE (aboveBandClear (scale)) << scale;
    }

    mouse.exit ({ 150.0f, 15.0f });
    EXPECT_FALSE (bandShows (1.0f));

    mouse.enter ({ 50.0f, 15.0f });
    mouse.press ({ 50.0f, 15.0f });
    EXPECT_FALSE (bandShows (1.0f));
    EXPECT_FALSE (bandShows (2.0f));
}

// The popup ends by selecting the chosen ID on the box (as ComboBox's own menu callback does);
// the attachment turns it into one complete gesture on the parameter.
TEST_F (ComboBoxFixture, AChoiceSetsTheParameterAsOneGesture)
{
    GestureCounter counter (parameter ("SLOPE_ID"));

    box.setSelectedId (4);
    dispatchPendingMessages();

    EXPECT_FLOAT_EQ (parameter ("SLOPE_ID").getValue(), 1.0f);
    EXPECT_FLOAT_EQ (processor.getParameterValue ("SLOPE_ID"), 3.0f);
    EXPECT_EQ (counter.begins(), 1);
    EXPECT_EQ (counter.ends(), 1);
    EXPECT_EQ (counter.changes(), 1);
    EXPECT_EQ (counter.changesOutsideAGesture(), 0);

    box.setSelectedId (2);
    dispatchPendingMessages();
    EXPECT_NEAR (parameter ("SLOPE_ID").getValue(), 1.0f / 3.0f, 1.0e-6);
    EXPECT_EQ (counter.begins(), 2);
    EXPECT_EQ (counter.ends(), 2);
}

// A change of the parameter selects the item at v * (n - 1), rounded.
TEST_F (ComboBoxFixture, FollowsTheParameter)
{
    for (const auto& [normalised, id] :
         { std::pair { 1.0f, 4 }, std::pair { 0.34f, 2 }, std::pair { 0.6f, 3 }, std::pair { 0.0f, 1 } })
    {
        parameter ("SLOPE_ID").setValueNotifyingHost (normalised);
        dispatchPendingMessages();
        EXPECT_EQ (box.getSelectedId(), id) << normalised;
    }
}

TEST_F (ComboBoxFixture, SetFontSetsTheHeightOfTheBoxAndThePopup)
{
    box.setFont (orvane::createFont (BinaryData::book_ttf, BinaryData::book_ttfSize).withHeight (40.0f), 13);
    box.setSize (103, 30);

    EXPECT_FLOAT_EQ (box.customLookAndFeel.getPopupMenuFont().getHeight(), 13.0f);
    EXPECT_FLOAT_EQ (box.customLookAndFeel.getComboBoxFont (box).getHeight(), 13.0f);
    EXPECT_FLOAT_EQ (textLabelOf (box).getFont().getHeight(), 13.0f);
}

TEST_F (ProcessorFixture, AComboBoxWithAnUnknownIdStillChooses)
{
    GestureCounter counter (parameter ("SLOPE_ID"));
    OrvaneComboBoxControl box (state(), "NO_SUCH_ID");
    box.addItemList ({ "LPF", "HPF" }, 1);

    box.setSelectedId (2);
    dispatchPendingMessages();

    EXPECT_EQ (box.getSelectedId(), 2);
    EXPECT_EQ (counter.changes(), 0);
}

// The popup's items as the look-and-feel draws them: navy, the highlighted item on a violet
// band, the ticked (selected) one without a mark, every text centred in the item's colour.
TEST_F (ComboBoxFixture, DrawsPopupItemsCentredWithoutMarks)
{
    auto& lookAndFeel = box.customLookAndFeel;
    const int width = 104;
    const int itemHeight = 26;
    const juce::StringArray items { "12 db", "24 db", "36 db", "48 db" };

    for (const float scale : { 1.0f, 2.0f })
    {
        juce::Image picture (juce::Image::ARGB,
                             juce::roundToInt (static_cast<float> (width) * scale),
                             juce::roundToInt (static_cast<float> (itemHeight * items.size()) * scale),
                             true);
        {
            juce::Graphics g (picture);
            g.addTransform (juce::AffineTransform::scale (scale));
            lookAndFeel.drawPopupMenuBackground (g, width, itemHeight * items.size());

            for (int i = 0; i < items.size(); ++i)
                lookAndFeel.drawPopupMenuItem (g,
                                               { 0, i * itemHeight, width, itemHeight },
                                               false,
                                               true,
                                               i == 2,
                                               i == 0,
                                               false,
                                               items[i],
                                               {},
                                               nullptr,
                                               nullptr);
        }

        for (int i = 0; i < items.size(); ++i)
        {
            const auto top = static_cast<float> (i * itemHeight);
            const auto corner = pixelAt (picture, scale, 1.0f, top + 1.0f);
            EXPECT_TRUE (colourNear (corner, i == 2 ? bandColour : popupColour)) << i;

            // No tick at the left of the selected item: its left part is plain background.
            for (float x = 0.0f; x < 30.0f; x += 0.5f)
                for (float y = top; y < top + itemHeight; y += 0.5f)
                    ASSERT_TRUE (colourNear (pixelAt (picture, scale, x, y), i == 2 ? bandColour : popupColour))
                        << i << ": " << x << ", " << y;
        }

        EXPECT_TRUE (
            matchesGolden (picture, juce::String ("combo-box-popup@") + juce::String (juce::roundToInt (scale)) + "x"));
    }
}

TEST_F (ComboBoxFixture, MatchesItsGoldenImages)
{
    box.setSize (104, 30);
    OnBackground stage (box, { 210, 226 });

    EXPECT_TRUE (matchesGolden (renderComponent (stage, 1.0f), "combo-box@1x"));
    EXPECT_TRUE (matchesGolden (renderComponent (stage, 2.0f), "combo-box@2x"));

    MouseDriver (box).enter ({ 40.0f, 15.0f });
    EXPECT_TRUE (matchesGolden (renderComponent (stage, 2.0f), "combo-box-hovered@2x"));
}
