#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

// The benchmarks that build processors or editors need JUCE's message manager and its GUI
// singletons, so their main holds a JUCE initialiser for the whole run.
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
