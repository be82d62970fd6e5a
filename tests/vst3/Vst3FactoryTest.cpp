#include "Vst3Effect.h"
#include "Vst3Module.h"

#include <gtest/gtest.h>
#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/vsttypes.h>

#include <cstdlib>
#include <cstring>
#include <string>

// Loads the built Kestrune.vst3 module with the VST3 SDK's own interfaces, as a host does, and
// checks what its factory and its classes tell the host. KESTRUNE_VST3_MODULE in the
// environment points the tests at another module, such as the one in an installed bundle.

namespace
{
using namespace Steinberg;

const std::string modulePath = []
{
    const char* fromEnvironment = std::getenv ("KESTRUNE_VST3_MODULE");
    return std::string (fromEnvironment != nullptr ? fromEnvironment : KESTRUNE_VST3_MODULE);
}();

// The manufacturer code Or4v and the plug-in code Ks7r, first character in the top byte.
constexpr uint32 manufacturerCode = 0x4F723476;
constexpr uint32 pluginCode = 0x4B733772;

// The VST3 ID of the bypass parameter that the framework's wrapper adds: the characters byps.
constexpr Vst::ParamID bypassParameterId = 0x62797073;

/** A class ID built from four words the way the SDK builds them on this platform. */
struct ClassId
{
    explicit ClassId (uint32 word1, uint32 word2, uint32 word3, uint32 word4) noexcept
    {
        const TUID built = INLINE_UID (word1, word2, word3, word4);
        std::memcpy (bytes, built, sizeof (TUID));
    }

    bool matches (const TUID other) const noexcept { return std::memcmp (bytes, other, sizeof (TUID)) == 0; }

    TUID bytes;
};

const ClassId audioModuleClassId (0xABCDEF01, 0x9182FAEB, manufacturerCode, pluginCode);
const ClassId controllerClassId (0xABCDEF01, 0x1234ABCD, manufacturerCode, pluginCode);

// The framework's private interface, which both plug-in objects answer.
const ClassId privateInterfaceId (0x0101ABAB, 0xABCDEF01, manufacturerCode, pluginCode);

/** One class the factory must list, in its position. */
struct ExpectedClass
{
    const char* category;
    const ClassId& classId;
};

const ExpectedClass expectedClasses[] = {
    { kVstAudioEffectClass, audioModuleClassId },
    { kVstComponentControllerClass, controllerClassId },
};

constexpr int32 numExpectedClasses = static_cast<int32> (std::size (expectedClasses));

/** A UTF-16 text of the interface as ASCII; other characters become '?'. */
std::string toAscii (const char16* text)
{
    std::string result;
    for (; *text != 0; ++text)
        result += *text < 0x80 ? static_cast<char> (*text) : '?';
    return result;
}

class Vst3Factory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        module = Vst3Module::load (modulePath, error);
        ASSERT_NE (module, nullptr) << modulePath << ": " << error;
    }

    IPluginFactory& factory() const { return module->getFactory(); }

    /** The factory's interface of the given ID, or nullptr; released by the caller. */
    template <typename Interface>
    Interface* queryFactory() const
    {
        void* result = nullptr;
        if (factory().queryInterface (Interface::iid, &result) != kResultOk)
            return nullptr;
        return static_cast<Interface*> (result);
    }

    std::unique_ptr<Vst3Module> module;
};
} // namespace

TEST_F (Vst3Factory, NamesTheVendorWithoutUrlOrEmail)
{
    PFactoryInfo info;
    ASSERT_EQ (factory().getFactoryInfo (&info), kResultOk);

    EXPECT_STREQ (info.vendor, "Orvane Audio");
    EXPECT_STREQ (info.url, "");
    EXPECT_STREQ (info.email, "");
    EXPECT_EQ (info.flags, 16); // Unicode class information available
    EXPECT_EQ (info.flags, PFactoryInfo::kUnicode);
}

// JUCE's wrapper, built without VST2 replacement, lists no "Plugin Compatibility Class".
TEST_F (Vst3Factory, ListsTheAudioModuleAndTheControllerInOrder)
{
    ASSERT_EQ (factory().countClasses(), numExpectedClasses);

    for (int32 index = 0; index < numExpectedClasses; ++index)
    {
        const auto& expected = expectedClasses[index];
        PClassInfo info;
        ASSERT_EQ (factory().getClassInfo (index, &info), kResultOk) << index;

        EXPECT_TRUE (expected.classId.matches (info.cid)) << index;
        EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances) << index;
        EXPECT_EQ (info.cardinality, 0x7FFFFFFF) << index;
        EXPECT_STREQ (info.category, expected.category) << index;
        EXPECT_STREQ (info.name, "Kestrune") << index;
    }
}

TEST_F (Vst3Factory, DescribesEachClassWithItsVersionsAndSubCategory)
{
    auto* factory2 = queryFactory<IPluginFactory2>();
    ASSERT_NE (factory2, nullptr);
    ASSERT_EQ (factory2->countClasses(), numExpectedClasses);

    for (int32 index = 0; index < numExpectedClasses; ++index)
    {
        const auto& expected = expectedClasses[index];
        PClassInfo2 info;
        ASSERT_EQ (factory2->getClassInfo2 (index, &info), kResultOk) << index;

        EXPECT_TRUE (expected.classId.matches (info.cid)) << index;
        EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances) << index;
        EXPECT_STREQ (info.category, expected.category) << index;
        EXPECT_STREQ (info.name, "Kestrune") << index;
        EXPECT_EQ (info.classFlags, 0u) << index;
        EXPECT_STREQ (info.subCategories, "Fx") << index;
        EXPECT_STREQ (info.vendor, "Orvane Audio") << index;
        EXPECT_STREQ (info.version, "1.0") << index;
        // The version of the VST3 SDK the wrapper is built with ("VST 3.7.2" in JUCE 7.0.5).
        EXPECT_STREQ (info.sdkVersion, kVstVersionString) << index;
    }

    factory2->release();
}

TEST_F (Vst3Factory, DescribesEachClassInUnicode)
{
    auto* factory3 = queryFactory<IPluginFactory3>();
    ASSERT_NE (factory3, nullptr);
    ASSERT_EQ (factory3->countClasses(), numExpectedClasses);

    for (int32 index = 0; index < numExpectedClasses; ++index)
    {
        const auto& expected = expectedClasses[index];
        PClassInfoW info;
        ASSERT_EQ (factory3->getClassInfoUnicode (index, &info), kResultOk) << index;

        EXPECT_TRUE (expected.classId.matches (info.cid)) << index;
        EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances) << index;
        EXPECT_STREQ (info.category, expected.category) << index;
        EXPECT_EQ (toAscii (info.name), "Kestrune") << index;
        EXPECT_EQ (info.classFlags, 0u) << index;
        EXPECT_STREQ (info.subCategories, "Fx") << index;
        EXPECT_EQ (toAscii (info.vendor), "Orvane Audio") << index;
        EXPECT_EQ (toAscii (info.version), "1.0") << index;
        EXPECT_EQ (toAscii (info.sdkVersion), kVstVersionString) << index;
    }

    factory3->release();
}

TEST_F (Vst3Factory, CreatesBothClassesAnsweringTheFrameworksPrivateInterface)
{
    Vst3Effect plugin (factory(), audioModuleClassId.bytes, controllerClassId.bytes);
    ASSERT_NE (plugin.component, nullptr);
    ASSERT_NE (plugin.controller, nullptr);
    ASSERT_TRUE (plugin.isConnected());

    for (FUnknown* object : { static_cast<FUnknown*> (plugin.component), static_cast<FUnknown*> (plugin.controller) })
    {
        void* privateInterface = nullptr;
        ASSERT_EQ (object->queryInterface (privateInterfaceId.bytes, &privateInterface), kResultOk);
        ASSERT_NE (privateInterface, nullptr);
        static_cast<FUnknown*> (privateInterface)->release();
    }

    // The component names its controller class.
    TUID controllerId {};
    ASSERT_EQ (plugin.component->getControllerClassId (controllerId), kResultOk);
    EXPECT_TRUE (controllerClassId.matches (controllerId));
}

TEST_F (Vst3Factory, ControllerFlagsTheAddedBypassParameter)
{
    Vst3Effect plugin (factory(), audioModuleClassId.bytes, controllerClassId.bytes);
    ASSERT_NE (plugin.controller, nullptr);
    ASSERT_TRUE (plugin.isConnected());

    // The thirteen parameters, then the bypass; no program-change or MIDI controller parameter.
    ASSERT_EQ (plugin.controller->getParameterCount(), 14);

    int bypassParameters = 0;
    for (int32 index = 0; index < 14; ++index)
    {
        Vst::ParameterInfo info {};
        ASSERT_EQ (plugin.controller->getParameterInfo (index, info), kResultOk) << index;
        if ((info.flags & Vst::ParameterInfo::kIsBypass) != 0)
            ++bypassParameters;
    }
    EXPECT_EQ (bypassParameters, 1);

    Vst::ParameterInfo bypass {};
    ASSERT_EQ (plugin.controller->getParameterInfo (13, bypass), kResultOk);
    EXPECT_EQ (bypass.id, bypassParameterId);
    EXPECT_EQ (toAscii (bypass.title), "Bypass");
    EXPECT_NE (bypass.flags & Vst::ParameterInfo::kIsBypass, 0);
    EXPECT_NE (bypass.flags & Vst::ParameterInfo::kCanAutomate, 0);

    // START, the sixth parameter, under the hash of its string ID.
    Vst::ParameterInfo start {};
    ASSERT_EQ (plugin.controller->getParameterInfo (5, start), kResultOk);
    EXPECT_EQ (start.id, 2099454520u);
    EXPECT_EQ (toAscii (start.title), "Start");
    EXPECT_EQ (start.flags & Vst::ParameterInfo::kIsBypass, 0);
}
