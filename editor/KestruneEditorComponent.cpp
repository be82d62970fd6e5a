#include "KestruneEditorComponent.h"

#include "NativePresetFileChooser.h"
#include "Template01AudioProcessor.h"

namespace
{
/** The settings of one value bar. */
struct BarSettings
{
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
    , spectrum (processor.engine)
    , rangeControl (processor.parameterManager, "START_ID", "END_ID")
    , curve (processor.engine)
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
{
    setWantsKeyboardFocus (true);

    const juce::Font smallFont;
    const juce::Font bookFont;
    const juce::Font lightFont;

    presetManager.onDeferredStepFinished = [this] { showCurrentPresetName(); };

    addAndMakeVisible (spectrum);
    addAndMakeVisible (curve);
    addAndMakeVisible (rangeControl);

    configureEditBox (startBox, smallFont, juce::Colour::fromString ("FFF8F4FF"));
    configureEditBox (endBox, smallFont, juce::Colour::fromString ("FFFFF2DE"));

    configureCaption (startCaption, "START:", bookFont, juce::Colour::fromString ("FFF8F4FF"));
    configureCaption (endCaption, "END:", bookFont, juce::Colour::fromString ("FFFFF2DE"));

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

    setSize (designWidth, designHeight);
}

KestruneEditorComponent::~KestruneEditorComponent() = default;

void KestruneEditorComponent::configureEditBox (OrvaneEditBoxControl& box, const juce::Font& font, juce::Colour colour)
{
    box.setFont (font);
    box.setTextColour (colour);
    box.setTextValueSuffix ("hz");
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
    caption.setInterceptsMouseClicks (false, false);
    caption.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (caption);
}

void KestruneEditorComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFFE8E9EB));
    g.fillRect (getLocalBounds());
    g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}

void KestruneEditorComponent::resized()
{
    spectrum.setBounds (10, 72, 383, 150);
    curve.setBounds (9, 72, 386, 150);
    rangeControl.setBounds (5, 136, 394, 22);
    startCaption.setBounds (5, 45, 40, 22);
    startBox.setBounds (32, 44, 40, 22);
    endCaption.setBounds (85, 45, 40, 22);
    endBox.setBounds (107, 44, 40, 22);
    inputBar.setBounds (45, 277, 70, 50);
    resonanceBar.setBounds (175, 277, 70, 50);
    outputBar.setBounds (307, 277, 70, 50);
    attackBar.setBounds (45, 347, 70, 50);
    biasBar.setBounds (175, 347, 70, 50);
    releaseBar.setBounds (307, 347, 70, 50);
}

void KestruneEditorComponent::showCurrentPresetName() {}
