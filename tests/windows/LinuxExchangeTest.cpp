#include "ExchangeExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// The Linux side of the comparison with the Windows build (tests/windows/CMakeLists.txt runs it
// before and after the Windows side under Wine): the Linux plug-ins process the exchange input
// and save their states, and later restore the states that the Windows plug-ins saved.

namespace
{
const std::string vst3Module = Exchange::pathFromEnvironment ("KESTRUNE_VST3_MODULE", KESTRUNE_VST3_MODULE);
const std::string vst2Library = Exchange::pathFromEnvironment ("KESTRUNE_VST2_LIBRARY", KESTRUNE_VST2_LIBRARY);

double rms (const std::vector<float>& channel)
{
    double sum = 0.0;
    for (const float sample : channel)
        sum += static_cast<double> (sample) * static_cast<double> (sample);
    return std::sqrt (sum / static_cast<double> (channel.size()));
}

void record (const std::string& format, const Exchange::Rendering& rendering)
{
    // Something worth comparing: the filtered noise is audible and the state is a real chunk.
    for (const auto& channel : rendering.output)
        EXPECT_GT (rms (channel), 0.01) << format;

    ASSERT_GT (rendering.state.size(), 8u) << format;
    EXPECT_EQ (std::string (rendering.state.data(), 4), "VC2!") << format;

    Exchange::writeChannels (Exchange::pathOf ("linux-" + format + "-output.f32"), rendering.output);
    Exchange::writeNumbers (Exchange::pathOf ("linux-" + format + "-parameters.f64"), rendering.parameters);
    Exchange::writeBytes (Exchange::pathOf ("linux-" + format + "-state.bin"), rendering.state);
}

} // namespace

TEST (LinuxExchange, RecordsTheOutputsAndStatesOfTheLinuxBuild)
{
    const auto input = Exchange::makeInput();
    Exchange::writeChannels (Exchange::pathOf ("input.f32"), input);

    record ("vst3", Exchange::renderVst3 (vst3Module, input, Exchange::sweptSchedule()));
    record ("vst2", Exchange::renderVst2 (vst2Library, input, Exchange::sweptSchedule()));
}

TEST (LinuxExchange, RestoresTheStatesOfTheWindowsBuild)
{
    Exchange::expectRestoredAsSaved (
        "windows",
        "vst3",
        Exchange::restoreVst3 (vst3Module, Exchange::readBytes (Exchange::pathOf ("windows-vst3-state.bin"))));
    Exchange::expectRestoredAsSaved (
        "windows",
        "vst2",
        Exchange::restoreVst2 (vst2Library, Exchange::readBytes (Exchange::pathOf ("windows-vst2-state.bin"))));
}
