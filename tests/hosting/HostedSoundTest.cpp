#include "ParameterTable.h"
#include "SoundCases.h"

#include <gtest/gtest.h>

// What a user hears and keeps, through both built plug-ins as hosts load them: the built
// Kestrune.vst3 through JUCE's VST3 hosting and the VST 2.4 library through our own host.

namespace
{
using Format = HostedEffect::Format;
using namespace SoundCases;

class HostedSound : public testing::TestWithParam<Format>
{
protected:
    std::unique_ptr<HostedEffect> load()
    {
        std::string error;
        auto effect = HostedEffect::load (GetParam(), error);
        EXPECT_NE (effect, nullptr) << error;
        return effect;
    }
};

std::string formatName (const testing::TestParamInfo<Format>& info)
{
    return info.param == Format::vst3 ? "Vst3" : "Vst2";
}
} // namespace

// Every parameter set and the project saved at once, before any message loop has run: the saved
// state holds every new value.
TEST_P (HostedSound, StateSavedRightAfterEveryChangeHoldsTheNewValues)
{
    auto saved = load(), restored = load();
    ASSERT_TRUE (saved != nullptr && restored != nullptr);

    const auto result = renderStaleSave (*saved, *restored);
    for (const auto& wrong : result.wrong)
        ADD_FAILURE() << wrong;
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedSound, testing::Values (Format::vst3, Format::vst2), formatName);
