#include "Template01AudioProcessorEditor.h"

#include "Template01AudioProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
/** The factor the editor opens at. The editor itself stores only 1 to 3; a factor beyond 3
    from a foreign state would ask the host for a window of any size, and one that is no
    positive number for none, so those open at 3 and 1. */
float openingScale (const juce::var& stored)
{
    const auto scale = static_cast<float> (static_cast<double> (stored));

    if (!std::isfinite (scale) || scale <= 0.0f)
        return 1.0f;

    return std::min (scale, 3.0f);
}
} // namespace

Template01AudioProcessorEditor::Template01AudioProcessorEditor (Template01AudioProcessor& ownerProcessor)
    : Template01AudioProcessorEditor (ownerProcessor, KestruneEditorComponent::nativePresetSource())
{
}

Template01AudioProcessorEditor::Template01AudioProcessorEditor (Template01AudioProcessor& ownerProcessor,
                                                                KestruneEditorComponent::PresetSource presets)
    : juce::AudioProcessorEditor (ownerProcessor)
    , audioProcessor (ownerProcessor)
    , mainComponent (ownerProcessor, std::move (presets))
    , resizeCorner (this, getConstrainer())
{
    addAndMakeVisible (mainComponent);
    addAndMakeVisible (resizeCorner);

    // Read once per opening: a state restored while the editor is open does not resize it.
    const auto storedScale = openingScale (audioProcessor.parameterManager.getStateProperty (scaleId, 1.0));

    setResizable (true, false);

    // The first size is not subject to the constrainer, which is configured only afterwards.
    setSize (static_cast<int> (static_cast<float> (designWidth) * storedScale),
             static_cast<int> (static_cast<float> (designHeight) * storedScale));

    auto* sizeLimits = getConstrainer();
    sizeLimits->setMaximumSize (3 * designWidth, 3 * designHeight);
    sizeLimits->setMinimumSize (designWidth, designHeight);
    sizeLimits->setFixedAspectRatio (
        static_cast<double> (static_cast<float> (designWidth) / static_cast<float> (designHeight)));
}

Template01AudioProcessorEditor::~Template01AudioProcessorEditor() = default;

void Template01AudioProcessorEditor::paint (juce::Graphics&) {}

void Template01AudioProcessorEditor::resized()
{
    mainComponent.setBounds (0, 0, designWidth, designHeight);

    const float width = static_cast<float> (getWidth());
    const float height = static_cast<float> (getHeight());
    const float cornerSize = width * 0.025f;
    resizeCorner.setBounds (static_cast<int> (width - cornerSize),
                            static_cast<int> (height - cornerSize),
                            static_cast<int> (cornerSize),
                            static_cast<int> (cornerSize));

    const float scale = juce::jlimit (1.0f, 3.0f, height / static_cast<float> (designHeight));
    audioProcessor.parameterManager.setStateProperty (scaleId, static_cast<double> (scale));
    mainComponent.setTransform (juce::AffineTransform::scale (scale));
}
