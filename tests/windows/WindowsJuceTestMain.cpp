#include "TestSummary.h"

#include <juce_events/juce_events.h>

// Entry point of the Windows test programs that need JUCE: the message manager and the GUI
// subsystems live for the whole run, as in tests/JuceTestMain.cpp.
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return runAllTestsWithSummary (argc, argv);
}
