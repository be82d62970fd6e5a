#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Test entry point for everything that needs JUCE: the message manager and the GUI
// subsystems live for the whole run.
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
