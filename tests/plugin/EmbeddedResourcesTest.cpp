/*
 * Reads a built plug-in module from disk as raw bytes and searches it for each listed resource.
 * The expected bytes come from the BinaryData linked into this test program, so module and test
 * have to be built from the same resources. Both tests go through expectEveryResourceIn() and
 * differ only in the path, which the build defines.
 */
#include "BinaryData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// Every plug-in module carries every embedded resource, byte for byte with its zero behind it.
namespace
{
// Gives an empty string when the file cannot be opened or read in full. Opening at the end makes
// tellg() the file size; after a failed open it is -1, which max() turns into 0.
std::string readModule (const char* path)
{
    std::ifstream stream (path, std::ios::binary | std::ios::ate);
    std::string bytes (static_cast<size_t> (std::max<std::streamoff> (stream.tellg(), 0)), '\0');
    stream.seekg (0);
    stream.read (bytes.data(), static_cast<std::streamsize> (bytes.size()));
    return stream ? bytes : std::string();
}

struct Resource
{
    const char* name;
    const char* data;
    int size;
};

// This list is kept by hand: a resource that is not entered here is not looked for.
const Resource resources[] = {
    { "bgFull_png", BinaryData::bgFull_png, BinaryData::bgFull_pngSize },
    { "small_ttf", BinaryData::small_ttf, BinaryData::small_ttfSize },
    { "book_ttf", BinaryData::book_ttf, BinaryData::book_ttfSize },
    { "light_ttf", BinaryData::light_ttf, BinaryData::light_ttfSize },
    { "iconDropDown_svg", BinaryData::iconDropDown_svg, BinaryData::iconDropDown_svgSize },
    { "iconSmallLoad_svg", BinaryData::iconSmallLoad_svg, BinaryData::iconSmallLoad_svgSize },
    { "iconSmallSave_svg", BinaryData::iconSmallSave_svg, BinaryData::iconSmallSave_svgSize },
    { "lockClosed_svg", BinaryData::lockClosed_svg, BinaryData::lockClosed_svgSize },
    { "lockOpen_svg", BinaryData::lockOpen_svg, BinaryData::lockOpen_svgSize },
};

void expectEveryResourceIn (const char* modulePath)
{
    const auto module = readModule (modulePath);
    // Stops here on an unreadable module, which would otherwise report every resource as missing.
    ASSERT_FALSE (module.empty()) << modulePath;

    for (const auto& resource : resources)
    {
        // One byte more than the size takes in the zero behind the data: a resource of 100 bytes
        // is searched for as 101.
        const std::string bytes (resource.data, static_cast<size_t> (resource.size) + 1);
        const auto found =
            std::search (module.begin(), module.end(), std::boyer_moore_searcher (bytes.begin(), bytes.end()));
        EXPECT_NE (found, module.end()) << resource.name << " is not in " << modulePath;
    }
}
} // namespace

TEST (PluginModules, TheVst3ModuleCarriesEveryResource)
{
    expectEveryResourceIn (KESTRUNE_VST3_MODULE);
}

#ifdef KESTRUNE_VST2_LIBRARY
TEST (PluginModules, TheVst2LibraryCarriesEveryResource)
{
    expectEveryResourceIn (KESTRUNE_VST2_LIBRARY);
}
#endif
