#pragma once

#include "HeadlessWindow.h"
#include "HostParameterLog.h"
#include "MessageLoop.h"
#include "MouseDriver.h"
#include "Template01AudioProcessor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace kestrune::test
{
/** Counts the changes the parameter tree reports for each ID: only values that differ from the
    last one reach its listeners (ParameterManager queues exactly these for the engine). */
class TreeChangeCounter : private juce::AudioProcessorValueTreeState::Listener
{
public:
    TreeChangeCounter (juce::AudioProcessorValueTreeState& state, juce::StringArray ids);
    ~TreeChangeCounter() override;

    int changes (const juce::String& id) const;

private:
    void parameterChanged (const juce::String& id, float newValue) override;

    juce::AudioProcessorValueTreeState& tree;
    juce::StringArray watched;
    std::map<juce::String, int> counts;
};

/** A real processor with its thirteen parameters, what its host hears of them, and a window with
    keyboard focus to put controls in. */
class ControlTest : public ::testing::Test
{
protected:
    ControlTest();

    juce::AudioProcessorValueTreeState& state() { return processor.parameterManager.getValueTreeState(); }
    ParameterManager& parameters() { return processor.parameterManager; }

    float plain (const juce::String& id) { return parameters().getValue (id); }

    /** Types into whatever has the focus, presses Return, then lets the text editor's
        notifications arrive. */
    void typeAndReturn (const juce::String& text);

    /** Fails the test when the font of the text pictures is missing. */
    static void expectTestFont();
    float normalised (const juce::String& id) { return parameters().getValueNormalised (id); }

    Template01AudioProcessor processor;
    HostParameterLog host { processor };
    TreeChangeCounter treeChanges;
    HeadlessWindow window;
};

/** A plain coloured area with controls on it, for pictures that show them as they sit in the
    editor. */
class Backdrop : public juce::Component
{
public:
    explicit Backdrop (juce::Colour fill) : colour (fill) { setOpaque (true); }
    void paint (juce::Graphics& g) override { g.fillAll (colour); }

private:
    juce::Colour colour;
};

/** The first child of the component, at any depth, of the given type. */
template <typename ChildType>
ChildType* findChild (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<ChildType*> (child))
            return found;

        if (auto* found = findChild<ChildType> (*child))
            return found;
    }

    return nullptr;
}

/** A picture of the component's size holding only one text, drawn as a control would draw it. */
juce::Image renderText (juce::Rectangle<int> size,
                        float scale,
                        const juce::String& text,
                        const juce::Font& font,
                        juce::Colour colour,
                        juce::Rectangle<float> area,
                        juce::Justification justification,
                        bool useEllipses);

/** The pixels of two pictures of one size that differ within a region given in pixels. */
int countDifferentPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> region);

/** Whether two colours differ by at most the tolerance in every channel. */
bool sameColour (juce::Colour a, juce::Colour b, int tolerance);

/** The largest alpha in a region given in component units. */
int maximumAlpha (const juce::Image& picture, float scale, juce::Rectangle<float> region);
} // namespace kestrune::test
