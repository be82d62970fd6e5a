#include "Template01AudioProcessor.h"

// The editor's factory for binaries that carry no GUI code (processor and preset tests,
// sanitizer builds, fuzzers, benchmarks): the plug-in itself links editor/CreateEditor.cpp.
juce::AudioProcessorEditor* Template01AudioProcessor::createEditor()
{
    return nullptr;
}
