#include "ExchangeExpectations.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

// The Windows side of the comparison with the Linux build, under Wine: the delivered plug-ins
// process the input that the Linux side recorded, with the same parameter schedule, and must
// give the Linux plug-ins' output and write their state; they restore the Linux plug-ins'
// states, and save states of their own for the Linux side to restore.

namespace
{
const std::string vst3Module = Exchange::pathFromEnvironment ("KESTRUNE_VST3_MODULE", KESTRUNE_VST3_MODULE);
const std::string vst2Library = Exchange::pathFromEnvironment ("KESTRUNE_VST2_LIBRARY", KESTRUNE_VST2_LIBRARY);

// The engine's transcendental functions come from MinGW's C library on Windows and from glibc
// on Linux; where their results differ in the last bit of a double, the float output can differ
// in its last bit or two.
constexpr long long largestUlpsApart = 4;

void expectLinuxOutput (const std::string& format, const Exchange::Rendering& rendering)
{
    const auto linuxOutput = Exchange::readChannels (Exchange::pathOf ("linux-" + format + "-output.f32"), 2);
    const auto difference = Exchange::compare (linuxOutput, rendering.output);

    std::cout << format << ": " << difference.samplesThatDiffer << " of " << difference.samplesCompared
              << " samples differ from the Linux build's, by at most " << difference.largestAbsolute << " ("
              << difference.largestInUlps << " ulp)" << std::endl;

    EXPECT_EQ (difference.samplesCompared, 2 * static_cast<long long> (Exchange::makeInput().front().size()));
    EXPECT_LE (difference.largestInUlps, largestUlpsApart) << format;

    // The same parameters, and the same state byte for byte: the numbers in its text are
    // formatted by JUCE over each platform's C library, so a difference there shows here.
    EXPECT_EQ (rendering.parameters, Exchange::readNumbers (Exchange::pathOf ("linux-" + format + "-parameters.f64")))
        << format;
    EXPECT_EQ (rendering.state, Exchange::readBytes (Exchange::pathOf ("linux-" + format + "-state.bin"))) << format;
}

void saveForLinux (const std::string& format, const Exchange::Rendering& rendering)
{
    Exchange::writeNumbers (Exchange::pathOf ("windows-" + format + "-parameters.f64"), rendering.parameters);
    Exchange::writeBytes (Exchange::pathOf ("windows-" + format + "-state.bin"), rendering.state);
}
} // namespace

TEST (WindowsExchange, Vst3ProcessesAndSavesAsTheLinuxBuild)
{
    const auto input = Exchange::readChannels (Exchange::pathOf ("input.f32"), 4);
    expectLinuxOutput ("vst3", Exchange::renderVst3 (vst3Module, input, Exchange::sweptSchedule()));
}

TEST (WindowsExchange, Vst2ProcessesAndSavesAsTheLinuxBuild)
{
    const auto input = Exchange::readChannels (Exchange::pathOf ("input.f32"), 4);
    expectLinuxOutput ("vst2", Exchange::renderVst2 (vst2Library, input, Exchange::sweptSchedule()));
}

TEST (WindowsExchange, RestoresTheStatesOfTheLinuxBuild)
{
    Exchange::expectRestoredAsSaved (
        "linux",
        "vst3",
        Exchange::restoreVst3 (vst3Module, Exchange::readBytes (Exchange::pathOf ("linux-vst3-state.bin"))));
    Exchange::expectRestoredAsSaved (
        "linux",
        "vst2",
        Exchange::restoreVst2 (vst2Library, Exchange::readBytes (Exchange::pathOf ("linux-vst2-state.bin"))));
}

// Other settings than the Linux side's, so that restoring them there changes every parameter.
TEST (WindowsExchange, SavesStatesForTheLinuxBuild)
{
    const auto input = Exchange::readChannels (Exchange::pathOf ("input.f32"), 4);
    saveForLinux ("vst3", Exchange::renderVst3 (vst3Module, input, Exchange::otherSchedule()));
    saveForLinux ("vst2", Exchange::renderVst2 (vst2Library, input, Exchange::otherSchedule()));
}
