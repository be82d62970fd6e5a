#include "CommonAppDataFolder.h"
#include "DirectoryReader.h"
#include "FakeFileChooser.h"
#include "ParameterManager.h"
#include "PresetManager.h"
#include "Template01AudioProcessor.h"
#include "WindowsText.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

// The Windows half of the platform layer on a real Windows file system, under Wine: the common
// application data folder from the shell, the directory reader over the wide find functions,
// and the preset folder C:\ProgramData\Orvane Audio\presets\Kestrune from saving to loading.

namespace
{
namespace fs = std::filesystem;

// Names outside ASCII, as UTF-8: a German folder, a file with a musical note, a Greek file in a
// folder below, and a Japanese file.
const std::string bassFolder = "B\xC3\xA4sse";
const std::string noteFile = "Tief \xE2\x99\xAA.orv";
const std::string omegaFile = "\xCE\xA9mega.orv";
const std::string japaneseFile = "\xE6\x97\xA5\xE6\x9C\xAC.orv";

fs::path toPath (const std::string& utf8)
{
    return fs::u8path (utf8);
}

std::string readFile (const std::string& utf8Path)
{
    std::ifstream file (toPath (utf8Path), std::ios::binary);
    std::string bytes;
    char buffer[4096];

    while (file.read (buffer, sizeof (buffer)) || file.gcount() > 0)
        bytes.append (buffer, static_cast<size_t> (file.gcount()));

    return bytes;
}

void writeBytes (const std::string& utf8Path, const std::string& bytes)
{
    std::ofstream file (toPath (utf8Path), std::ios::binary | std::ios::trunc);
    file << bytes;
}

/** The line after the first line that equals `key`, without its line end. */
std::string lineAfter (const std::string& text, const std::string& key)
{
    const auto at = text.find ("\r\n" + key + "\r\n");
    if (at == std::string::npos)
        return {};
    const auto start = at + key.size() + 4;
    return text.substr (start, text.find ("\r\n", start) - start);
}

/** A fresh folder under Windows' temporary folder, removed with its content afterwards. */
class TemporaryTree
{
public:
    TemporaryTree() : root (fs::temp_directory_path() / ("kestrune-windows-" + std::to_string (GetCurrentProcessId())))
    {
        fs::remove_all (root);
        fs::create_directories (root);
    }

    ~TemporaryTree()
    {
        std::error_code ignored;
        fs::remove_all (root, ignored);
    }

    TemporaryTree (const TemporaryTree&) = delete;
    TemporaryTree& operator= (const TemporaryTree&) = delete;

    /** The root as the platform layer takes paths: UTF-8, Windows' own separators. */
    std::string path() const { return root.u8string(); }

    /** A path below the root, joined with '/' as the preset scan joins its levels. */
    std::string pathOf (const std::string& relative) const { return path() + "/" + relative; }

    void makeFolder (const std::string& relative) const { fs::create_directories (toPath (pathOf (relative))); }
    void writeFile (const std::string& relative, const std::string& bytes) const
    {
        writeBytes (pathOf (relative), bytes);
    }

private:
    fs::path root;
};

/** The tree the scans run over: nested folders, names outside ASCII, files that are no presets. */
void writePresetTree (const TemporaryTree& tree)
{
    tree.writeFile ("A.orv", "Kestrune\r\n0\r\n");
    tree.writeFile ("notes.txt", "not a preset");
    tree.writeFile ("b.ORV", "Kestrune\r\n0\r\n"); // the extension's letter case counts
    tree.writeFile (japaneseFile, "Kestrune\r\n0\r\n");
    tree.makeFolder (bassFolder + "/Deeper");
    tree.writeFile (bassFolder + "/" + noteFile, "Kestrune\r\n0\r\n");
    tree.writeFile (bassFolder + "/Deeper/" + omegaFile, "Kestrune\r\n0\r\n");
    tree.writeFile (bassFolder + "/Deeper/readme.txt", "not a preset");
    tree.makeFolder ("Folder.orv"); // walked, not listed
    tree.writeFile ("Folder.orv/inner.orv", "Kestrune\r\n0\r\n");
}

// The listing the scan must give, found independently: std::filesystem lists a folder in the
// order in which Windows' find functions give its entries, depth first.
void referenceWalk (const std::string& folder, std::vector<std::string>& found)
{
    for (const auto& entry : fs::directory_iterator (toPath (folder)))
    {
        const std::string name = entry.path().filename().u8string();

        if (entry.is_directory())
            referenceWalk (folder + "/" + name, found);
        else if (entry.is_regular_file() && name.size() > 3 && name.compare (name.size() - 3, 3, "orv") == 0)
            found.push_back (folder + "/" + name);
    }
}

std::vector<std::string> listingOf (const PresetManager& manager)
{
    std::vector<std::string> paths;

    for (int i = 0; i < manager.getPresetCount(); ++i)
        paths.push_back (manager.getPresetPath (i));

    return paths;
}

std::string environmentVariable (const wchar_t* name)
{
    wchar_t value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW (name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? WindowsText::wideToUtf8 (value) : std::string();
}

bool isFolder (const std::string& utf8Path)
{
    std::error_code error;
    return fs::is_directory (toPath (utf8Path), error);
}
} // namespace

//==============================================================================
TEST (CommonAppDataFolder, IsTheShellsFolder35OfThePrefix)
{
    const std::string folder = CommonAppDataFolder::getPath();

    EXPECT_EQ (folder, "C:\\ProgramData");
    EXPECT_EQ (folder, environmentVariable (L"ProgramData"));
    EXPECT_TRUE (isFolder (folder));

    // The same folder seen from Linux: a file made through the one path is there through the other.
    const char* prefix = std::getenv ("KESTRUNE_WINE_PREFIX");
    ASSERT_NE (prefix, nullptr) << "KESTRUNE_WINE_PREFIX names the Wine prefix";
    const std::string marker = "kestrune-marker-" + std::to_string (GetCurrentProcessId());
    writeBytes (folder + "\\" + marker, "marker");
    EXPECT_EQ (readFile (std::string ("Z:") + prefix + "/drive_c/ProgramData/" + marker), "marker");
    fs::remove (toPath (folder + "\\" + marker));
}

//==============================================================================
TEST (DirectoryReader, ListsEntriesWithTheirKindsAndNamesOutsideAscii)
{
    TemporaryTree tree;
    writePresetTree (tree);

    DirectoryReader reader (tree.path());
    ASSERT_TRUE (reader.isOpen());

    std::vector<std::pair<std::string, DirectoryReader::EntryKind>> entries;
    DirectoryReader::Entry entry;
    while (reader.readNextEntry (entry))
        entries.emplace_back (entry.name, entry.kind);
    std::sort (entries.begin(), entries.end());

    using Kind = DirectoryReader::EntryKind;
    const std::vector<std::pair<std::string, Kind>> expected {
        { ".", Kind::directory },           { "..", Kind::directory },           { "A.orv", Kind::regularFile },
        { bassFolder, Kind::directory },    { "Folder.orv", Kind::directory },   { "b.ORV", Kind::regularFile },
        { "notes.txt", Kind::regularFile }, { japaneseFile, Kind::regularFile },
    };
    EXPECT_EQ (entries, expected);
}

TEST (DirectoryReader, StaysClosedForWhatCannotBeListed)
{
    TemporaryTree tree;
    tree.writeFile ("file.orv", "x");

    for (const std::string& path : { std::string(), tree.pathOf ("missing"), tree.pathOf ("file.orv") })
        EXPECT_FALSE (DirectoryReader (path).isOpen()) << path;
}

TEST (PresetScan, ListsThePresetsOfNestedFoldersInTheirListingOrder)
{
    TemporaryTree tree;
    writePresetTree (tree);

    Template01AudioProcessor processor;
    FakeDialogs dialogs;
    const PresetManager manager (processor.parameterManager, "Kestrune", "orv", tree.path(), dialogs.factory());

    std::vector<std::string> expected;
    referenceWalk (tree.path(), expected);
    EXPECT_EQ (listingOf (manager), expected);

    // Every preset, and nothing else, whatever order the folders list them in.
    std::vector<std::string> sorted = listingOf (manager);
    std::sort (sorted.begin(), sorted.end());
    std::vector<std::string> presets { tree.pathOf ("A.orv"),
                                       tree.pathOf ("Folder.orv/inner.orv"),
                                       tree.pathOf (bassFolder + "/" + noteFile),
                                       tree.pathOf (bassFolder + "/Deeper/" + omegaFile),
                                       tree.pathOf (japaneseFile) };
    std::sort (presets.begin(), presets.end());
    EXPECT_EQ (sorted, presets);
}

//==============================================================================
TEST (PresetFolder, SavesScansStepsAndLoadsUnderProgramData)
{
    const std::string company = "C:\\ProgramData\\Orvane Audio";
    const std::string folder = company + "\\presets\\Kestrune";
    ASSERT_EQ (PresetManager::getPresetsFolder ("Kestrune", "Orvane Audio"), folder);
    ASSERT_FALSE (isFolder (company)) << "a fresh prefix has no " << company;

    struct RemoveAfterwards
    {
        ~RemoveAfterwards()
        {
            std::error_code ignored;
            fs::remove_all (toPath (path), ignored);
        }
        std::string path;
    } removeAfterwards { company };

    Template01AudioProcessor processor;
    ParameterManager& parameters = processor.parameterManager;

    // Without the folder the list is empty, and the manager does not make the folder.
    {
        const PresetManager manager (parameters, "Kestrune", "Orvane Audio", "orv");
        EXPECT_EQ (manager.getPresetCount(), 0);
        EXPECT_FALSE (isFolder (company));
    }

    fs::create_directories (toPath (folder + "\\" + bassFolder));
    PresetManager manager (parameters, "Kestrune", "Orvane Audio", "orv");
    EXPECT_EQ (manager.getPresetCount(), 0);

    // Saved with backslashes, as a path from the save dialog comes; listed with '/' below the folder.
    parameters.setValue ("RESONANCE_ID", 80.0f);
    parameters.setValueNormalised ("START_ID", 0.00004f);
    const float savedStart = parameters.getValueNormalised ("START_ID");
    manager.saveToFile (folder + "\\Warm.orv");
    EXPECT_EQ (manager.getCurrentPresetName(), "Warm");
    ASSERT_EQ (manager.getPresetCount(), 1);
    EXPECT_EQ (manager.getPresetPath (0), folder + "/Warm.orv");

    // The bytes as on every platform: CR LF line ends, six significant digits, a two-digit exponent.
    const std::string warm = readFile (folder + "\\Warm.orv");
    EXPECT_EQ (warm.compare (0, 14, "Kestrune\r\n13\r\n"), 0) << warm;
    EXPECT_EQ (lineAfter (warm, "RESONANCE_ID"), "0.8") << warm;
    const std::string start = lineAfter (warm, "START_ID");
    EXPECT_TRUE (std::regex_match (start, std::regex ("[1-9](\\.[0-9]{1,5})?e-05"))) << start;
    EXPECT_EQ (std::count (warm.begin(), warm.end(), '\n'), 28);
    EXPECT_EQ (std::count (warm.begin(), warm.end(), '\r'), 28);

    parameters.setValue ("RESONANCE_ID", 20.0f);
    manager.saveToFile (folder + "\\" + bassFolder + "\\" + noteFile);
    EXPECT_EQ (manager.getCurrentPresetName(), "Tief \xE2\x99\xAA");
    ASSERT_EQ (manager.getPresetCount(), 2);

    std::vector<std::string> expected;
    referenceWalk (folder, expected);
    EXPECT_EQ (listingOf (manager), expected);

    // Next from a fresh position loads the first entry; previous from the first wraps to the last.
    const auto resonanceOf = [&] (const std::string& path) { return path == folder + "/Warm.orv" ? 80.0f : 20.0f; };

    parameters.setValue ("RESONANCE_ID", 50.0f);
    manager.loadNextPreset();
    EXPECT_EQ (manager.getLastPresetPath(), manager.getPresetPath (0));
    EXPECT_EQ (parameters.getValue ("RESONANCE_ID"), resonanceOf (manager.getPresetPath (0)));

    manager.loadPreviousPreset();
    EXPECT_EQ (manager.getLastPresetPath(), manager.getPresetPath (1));
    EXPECT_EQ (parameters.getValue ("RESONANCE_ID"), resonanceOf (manager.getPresetPath (1)));
    EXPECT_EQ (manager.getCurrentPresetName(), manager.getBaseName (manager.getPresetPath (1)));

    // A load of the listed path, as the list spells it.
    parameters.setValue ("RESONANCE_ID", 50.0f);
    parameters.setValueNormalised ("START_ID", 0.5f);
    manager.loadFromFile (folder + "/Warm.orv");
    EXPECT_EQ (parameters.getValue ("RESONANCE_ID"), 80.0f);
    EXPECT_NEAR (parameters.getValueNormalised ("START_ID"), savedStart, 1.0e-10f);
    EXPECT_EQ (manager.getCurrentPresetName(), "Warm");
}

//==============================================================================
namespace
{
struct VersionInfo
{
    std::vector<BYTE> data;

    explicit VersionInfo (const std::string& path)
    {
        const std::wstring wide = WindowsText::utf8ToWide (path);
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW (wide.c_str(), &ignored);
        data.resize (size);
        if (size == 0 || GetFileVersionInfoW (wide.c_str(), 0, size, data.data()) == 0)
            data.clear();
    }

    const void* query (const wchar_t* path, UINT& length)
    {
        void* value = nullptr;
        if (data.empty() || VerQueryValueW (data.data(), path, &value, &length) == 0)
            return nullptr;
        return value;
    }

    std::string text (const wchar_t* path)
    {
        UINT length = 0;
        const auto* value = static_cast<const wchar_t*> (query (path, length));
        return value != nullptr ? WindowsText::wideToUtf8 (value) : std::string ("(none)");
    }
};
} // namespace

// What Windows' own version functions read from the delivered files, as Explorer and hosts do.
TEST (VersionResource, ReadsAsWindowsReadsIt)
{
    for (const char* variable : { "KESTRUNE_VST3_MODULE", "KESTRUNE_VST2_LIBRARY" })
    {
        const char* path = std::getenv (variable);
        ASSERT_NE (path, nullptr) << variable;

        VersionInfo info (path);
        ASSERT_FALSE (info.data.empty()) << path;

        UINT length = 0;
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*> (info.query (L"\\", length));
        ASSERT_NE (fixed, nullptr) << path;
        EXPECT_EQ (fixed->dwSignature, 0xFEEF04BDu);
        EXPECT_EQ (fixed->dwFileVersionMS, 0x00010000u) << path; // 1.0
        EXPECT_EQ (fixed->dwFileVersionLS, 0u) << path;          // .0.0
        EXPECT_EQ (fixed->dwProductVersionMS, 0u) << path;
        EXPECT_EQ (fixed->dwProductVersionLS, 0u) << path;

        const auto* translation = static_cast<const WORD*> (info.query (L"\\VarFileInfo\\Translation", length));
        ASSERT_NE (translation, nullptr) << path;
        ASSERT_EQ (length, 4u) << path;
        EXPECT_EQ (translation[0], 0x0409) << path;
        EXPECT_EQ (translation[1], 0x04E4) << path;

        EXPECT_EQ (info.text (L"\\StringFileInfo\\040904E4\\CompanyName"), "Orvane Audio") << path;
        EXPECT_EQ (info.text (L"\\StringFileInfo\\040904E4\\FileDescription"), "Kestrune") << path;
        EXPECT_EQ (info.text (L"\\StringFileInfo\\040904E4\\FileVersion"), "1.0") << path;
        EXPECT_EQ (info.text (L"\\StringFileInfo\\040904E4\\ProductName"), "Kestrune") << path;
        EXPECT_EQ (info.text (L"\\StringFileInfo\\040904E4\\ProductVersion"), "1.0") << path;
    }
}
