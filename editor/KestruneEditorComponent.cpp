/*
 * Builds the plug-in's fixed-size face, wires its controls to the processor's parameters and runs
 * the preset buttons. The constructor binds controls by parameter ID, sets their fonts, colours
 * and texts, adds them from back to front and sets the size last, which triggers the layout. After
 * that, parameter changes pass through the controls themselves, while preset clicks go to the
 * preset manager and then refresh the name label. Painting fills a plain colour and lays over it a
 * cached copy of the background, rebuilt when the pixel scale changes.
 */
#include "KestruneEditorComponent.h"

#include "BinaryData.h"
#include "NativePresetFileChooser.h"
#include "OrvaneResourceLoading.h"
#include "Template01AudioProcessor.h"

#include <cmath>

namespace
{
/** The settings of one value bar. */
struct BarSettings
{
    // Both texts point at string literals from the constructor's table, so nothing here owns or
    // frees them.
    const char* title;
    const char* suffix;
    int decimals;
    bool bipolar;
};

void configureBar (OrvaneRotaryControlStraight& bar,
                   const BarSettings& settings,
                   const juce::Font& valueFont,
                   const juce::Font& titleFont)
{
    bar.setLabel (settings.title);
    bar.setValueFont (valueFont);
    bar.setTitleFont (titleFont);
    bar.setTextValueSuffix (settings.suffix);

    auto& look = bar.customLookAndFeel;
    look.decimals = settings.decimals;
    look.bipolar = settings.bipolar;
    look.textColour = juce::Colour (0xFF0F0C44);
    look.valueFillColour = juce::Colour (0xFF434387);
    look.trackColour = juce::Colour::fromString ("FFFFFFFF");
}

/** An embedded padlock, its black replaced by the colour. */
std::unique_ptr<juce::Drawable> createLockIcon (const char* svgText, const char* colour)
{
    auto icon = orvane::createIcon (svgText);

    // A null icon is passed on as it is: the toggle's drawable pointer then stays null and that
    // state draws nothing. Only exact opaque black is replaced, so other shades in the picture
    // keep their colour.
    if (icon != nullptr)
        icon->replaceColour (juce::Colours::black, juce::Colour::fromString (colour));

    return icon;
}
} // namespace

KestruneEditorComponent::PresetSource KestruneEditorComponent::nativePresetSource()
{
    return { PresetManager::getPresetsFolder ("Kestrune", "Orvane Audio"), &NativePresetFileChooser::create };
}

KestruneEditorComponent::KestruneEditorComponent (Template01AudioProcessor& processorToEdit)
    : KestruneEditorComponent (processorToEdit, nativePresetSource())
{
}

KestruneEditorComponent::KestruneEditorComponent (Template01AudioProcessor& processorToEdit, PresetSource presets)
    : processor (processorToEdit)
    , presetManager (
          processor.parameterManager, "Kestrune", "orv", std::move (presets.folder), std::move (presets.makeChooser))
    , spectrum (&processor.engine)
    , rangeControl (processor.parameterManager, "START_ID", "END_ID")
    , curve (&processor.engine)
    , inputBar (processor.parameterManager.getValueTreeState(), "INPUT_ID", 0.0)
    , resonanceBar (processor.parameterManager.getValueTreeState(), "RESONANCE_ID", 0.0)
    , outputBar (processor.parameterManager.getValueTreeState(), "OUTPUT_ID", 0.0)
    , attackBar (processor.parameterManager.getValueTreeState(), "ATTACK_ID", 0.0)
    , biasBar (processor.parameterManager.getValueTreeState(), "BIAS_ID", 0.0)
    , releaseBar (processor.parameterManager.getValueTreeState(), "RELEASE_ID", 0.0)
    , startBox (processor.parameterManager.getValueTreeState(), "START_ID")
    , endBox (processor.parameterManager.getValueTreeState(), "END_ID")
    , startCaption (juce::String(), juce::String())
    , endCaption (juce::String(), juce::String())
    , lockToggle (processor.parameterManager.getValueTreeState(), "LOCK_ID")
    , sidechainToggle (processor.parameterManager.getValueTreeState(), "SC_ID")
    , typeBox (processor.parameterManager.getValueTreeState(), "TYPE_ID")
    , slopeBox (processor.parameterManager.getValueTreeState(), "SLOPE_ID")
    , flipToggle (processor.parameterManager.getValueTreeState(), "FLIP_ID")
{
    // A click on the background or on a child that takes no focus moves the focus here, so an
    // open inline editor of a box or bar loses it and commits.
    setWantsKeyboardFocus (true);

    // A picture that cannot be decoded comes back invalid, and drawBackground() then leaves the
    // plain fill showing.
    background = juce::ImageCache::getFromMemory (BinaryData::bgFull_png, BinaryData::bgFull_pngSize);

    const auto smallFont = orvane::createFont (BinaryData::small_ttf, BinaryData::small_ttfSize);
    const auto bookFont = orvane::createFont (BinaryData::book_ttf, BinaryData::book_ttfSize);
    const auto lightFont = orvane::createFont (BinaryData::light_ttf, BinaryData::light_ttfSize);

    presetLabel.font = bookFont.withHeight (17.0f);
    addAndMakeVisible (presetLabel);

    // The position in this table is also the button's type number: previous 0, next 1, load 2,
    // save 3. Reordering the rows changes the types.
    const std::pair<OrvanePresetButton*, void (KestruneEditorComponent::*)()> presetButtons[] = {
        { &previousButton, &KestruneEditorComponent::previousPresetClicked },
        { &nextButton, &KestruneEditorComponent::nextPresetClicked },
        { &loadButton, &KestruneEditorComponent::loadPresetClicked },
        { &saveButton, &KestruneEditorComponent::savePresetClicked },
    };

    // The bound must match the number of rows in the table above.
    for (int type = 0; type < 4; ++type)
    {
        auto [button, action] = presetButtons[type];
        button->setType (type);
        addAndMakeVisible (*button);
        // The init-capture copies the member pointer, because C++17 does not let a lambda capture
        // a structured binding by name. The copy also outlives the table, which is local to this
        // constructor.
        button->onClick = [this, action = action] { (this->*action)(); };
    }

    // A load or save through a dialog finishes later; the manager dies with this component and
    // runs no step once it is gone, so the label is never touched after the component.
    presetManager.onDeferredStepFinished = [this] { showCurrentPresetName(); };

    // The range control comes last of the three because its strip, 136 to 158 down, lies inside
    // both displays; added earlier, it would sit beneath them.
    addAndMakeVisible (spectrum);
    addAndMakeVisible (curve);
    addAndMakeVisible (rangeControl);

    configureEditBox (startBox, smallFont, juce::Colour::fromString ("FFF8F4FF"));
    configureEditBox (endBox, smallFont, juce::Colour::fromString ("FFFFF2DE"));

    // The captions follow the boxes so that they lie above them: the START caption ends at x = 45,
    // while its box begins at 32.
    configureCaption (startCaption, "START:", bookFont, juce::Colour::fromString ("FFF8F4FF"));
    configureCaption (endCaption, "END:", bookFont, juce::Colour::fromString ("FFFFF2DE"));

    lockOpenIcon = createLockIcon (BinaryData::lockOpen_svg, "FF9FABC9");
    lockClosedIcon = createLockIcon (BinaryData::lockClosed_svg, "FFDCEDFF");
    // The toggle gets raw pointers, so the icons must exist before this line and must not be
    // replaced while it still points at them.
    lockToggle.customLookAndFeel.onDrawable = lockClosedIcon.get();
    lockToggle.customLookAndFeel.offDrawable = lockOpenIcon.get();
    lockToggle.customLookAndFeel.margin = 4.0;
    // The toggle is now drawn from a cached image until it is next repainted, so a later change to
    // the look's fields does not show without a repaint.
    lockToggle.setBufferedToImage (true);
    addAndMakeVisible (lockToggle);

    // Each row holds title, suffix, decimals and bipolar, in the field order of BarSettings.
    const std::pair<OrvaneRotaryControlStraight*, BarSettings> bars[] = {
        { &inputBar, { "input", " db", 1, true } },   { &resonanceBar, { "resonance", " %", 0, false } },
        { &outputBar, { "output", " db", 1, true } }, { &attackBar, { "attack", " %", 0, false } },
        { &biasBar, { "bias", " %", 0, true } },      { &releaseBar, { "release", " %", 0, false } },
    };

    for (const auto& [bar, settings] : bars)
    {
        configureBar (*bar, settings, smallFont, lightFont);
        addAndMakeVisible (*bar);
    }

    sidechainToggle.setFont (bookFont);
    sidechainToggle.setButtonText ("SIDE CHAIN");
    sidechainToggle.setBufferedToImage (true);
    addAndMakeVisible (sidechainToggle);

    typeBox.setFont (bookFont, 13);
    configureChoiceBox (typeBox, { "LPF", "HPF" }, "TYPE_ID");

    slopeBox.setFont (smallFont, 15);
    configureChoiceBox (slopeBox, { "12 db", "24 db", "36 db", "48 db" }, "SLOPE_ID");

    flipToggle.setFont (bookFont);
    flipToggle.setButtonText ("FLIP");
    flipToggle.setBufferedToImage (true);
    addAndMakeVisible (flipToggle);

    // The size changes from zero to the design size here, which calls resized() once the children
    // are set up.
    setSize (designWidth, designHeight);
}

// Members go in reverse order of declaration, so the preset buttons, whose clicks call the preset
// manager, are gone before it is.
KestruneEditorComponent::~KestruneEditorComponent() = default;

void KestruneEditorComponent::configureEditBox (OrvaneEditBoxControl& box, const juce::Font& font, juce::Colour colour)
{
    box.setFont (font);
    box.setTextColour (colour);
    box.setTextValueSuffix ("hz");
    // The box's value text already ends with the suffix.
    box.customLookAndFeel.appendSuffix = false;
    addAndMakeVisible (box);
}

void KestruneEditorComponent::configureCaption (juce::Label& caption,
                                                const juce::String& text,
                                                const juce::Font& font,
                                                juce::Colour colour)
{
    caption.setText (text, juce::dontSendNotification);
    caption.setFont (font.withHeight (10.0f));
    caption.setColour (juce::Label::textColourId, colour);
    // Clicks pass through to the box beneath, or to whatever lies under the caption.
    caption.setInterceptsMouseClicks (false, false);
    caption.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (caption);
}

void KestruneEditorComponent::configureChoiceBox (OrvaneComboBoxControl& box,
                                                  const juce::StringArray& items,
                                                  const juce::String& id)
{
    box.addItemList (items, 1);
    // Item IDs start at 1 because a combo box uses 0 for no selection, so the ID is the parameter
    // value plus one: a SLOPE value of 2 gives ID 3, "36 db". The order of the items must
    // therefore follow the parameter's values.
    box.setSelectedId (static_cast<int> (processor.getParameterValue (id) + 1.0f), juce::sendNotificationAsync);
    box.setBufferedToImage (true);
    addAndMakeVisible (box);
}

// The fill comes first so that the whole area has a colour even when drawBackground() returns
// early.
void KestruneEditorComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFFE8E9EB));
    g.fillRect (getLocalBounds());
    drawBackground (g);
}

void KestruneEditorComponent::drawBackground (juce::Graphics& g)
{
    if (!background.isValid() || getWidth() <= 0 || getHeight() <= 0)
        return;

    // This covers the transform the editor puts on this component as well as the display's own
    // scale: an editor at 1.5 on a display at 2 gives 3.
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // The last step divides by the scale, so it must be above zero.
    if (pixelScale <= 0.0f)
        return;

    // Only the scale is compared, not the size, which relies on the component staying at its
    // design size. At scale 1.5 the copy is 630 by 653 pixels, the height rounded up from 652.5 so
    // that the last partial row is covered.
    if (!backgroundAtPixelSize.isValid() || backgroundPixelScale != pixelScale)
    {
        // Drawn as the picture itself would be drawn at this scale, and transparent outside it, so
        // that the fill shows in the strips at its sides.
        backgroundAtPixelSize =
            juce::Image (juce::Image::ARGB,
                         static_cast<int> (std::ceil (static_cast<float> (getWidth()) * pixelScale)),
                         static_cast<int> (std::ceil (static_cast<float> (getHeight()) * pixelScale)),
                         true);
        backgroundPixelScale = pixelScale;
        juce::Graphics resampled (backgroundAtPixelSize);
        // Lets the next call draw in the component's own units while filling the copy at full
        // pixel size.
        resampled.addTransform (juce::AffineTransform::scale (pixelScale));
        resampled.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
    }

    // The inverse scale cancels the context's own, so one pixel of the copy lands on one physical
    // pixel.
    g.drawImageTransformed (backgroundAtPixelSize, juce::AffineTransform::scale (1.0f / pixelScale));
}

// All positions are design units. The editor enlarges this component with a transform and keeps
// its bounds the same, so resizing the window does not change these numbers.
void KestruneEditorComponent::resized()
{
    previousButton.setBounds (8, 415, 15, 15);
    nextButton.setBounds (24, 415, 15, 15);
    presetLabel.setBounds (54, 408, 312, 27);
    loadButton.setBounds (372, 415, 15, 15);
    saveButton.setBounds (397, 414, 15, 15);
    spectrum.setBounds (10, 72, 383, 150);
    curve.setBounds (9, 72, 386, 150);
    rangeControl.setBounds (5, 136, 394, 22);
    startCaption.setBounds (5, 45, 40, 22);
    startBox.setBounds (32, 44, 40, 22);
    // Overlaps the last 4 units of the START box (68 to 72) and takes the clicks there, as it was
    // added later.
    lockToggle.setBounds (68, 47, 16, 16);
    endCaption.setBounds (85, 45, 40, 22);
    endBox.setBounds (107, 44, 40, 22);
    sidechainToggle.setBounds (0, 227, 103, 30);
    typeBox.setBounds (106, 226, 103, 30);
    slopeBox.setBounds (210, 226, 104, 30);
    // Starts 5 units before the SLOPE box ends at 314, and lies above it there.
    flipToggle.setBounds (309, 227, 103, 30);
    // The bars form two rows of three sharing the same x positions; 20 units separate the first
    // row's end at 327 from the second's start at 347.
    inputBar.setBounds (45, 277, 70, 50);
    resonanceBar.setBounds (175, 277, 70, 50);
    outputBar.setBounds (307, 277, 70, 50);
    attackBar.setBounds (45, 347, 70, 50);
    biasBar.setBounds (175, 347, 70, 50);
    releaseBar.setBounds (307, 347, 70, 50);
}

void KestruneEditorComponent::previousPresetClicked()
{
    presetManager.loadPreviousPreset();
    showCurrentPresetName();
}

void KestruneEditorComponent::nextPresetClicked()
{
    presetManager.loadNextPreset();
    showCurrentPresetName();
}

void KestruneEditorComponent::loadPresetClicked()
{
    presetManager.load();
    // Refreshes the label at once.
    showCurrentPresetName();
}

void KestruneEditorComponent::savePresetClicked()
{
    // When a dialog is used, the save may still be pending on return; the deferred-step callback
    // then refreshes the label a second time.
    presetManager.save();
    showCurrentPresetName();
}

void KestruneEditorComponent::showCurrentPresetName()
{
    // The name is decoded explicitly as UTF-8, since building a juce::String straight from a char
    // pointer is meant for plain ASCII and would garble accented letters.
    presetLabel.setText (juce::String::fromUTF8 (presetManager.getCurrentPresetName().c_str()));
}
