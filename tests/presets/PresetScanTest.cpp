/*
 * Checks how presets are found on disk, from reading a single directory up to the finished list
 * held by a manager. The DirectoryReader tests pin down which kind each entry gets, because the
 * recursive scan depends on links to folders not counting as directories. The PresetScan tests
 * fill a temporary folder first and build the manager afterwards, then compare its paths with
 * literal lists or with an independent walk through std::filesystem. Where a test compares without
 * sorting, order counts too, so the folder must not change between the two readings.
 */
#include "DirectoryReader.h"
#include "PresetTestFixture.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// The listing the scan must give, found independently: std::filesystem lists in readdir's order
// and, through symlink_status, sees links as links; links to files count as files.
void referenceWalk (const std::string& folder, std::vector<std::string>& found)
{
    // The iterator throws when the folder cannot be opened, so the reference walk suits existing
    // folders only.
    for (const auto& entry : fs::directory_iterator (folder))
    {
        const std::string name = entry.path().filename().string();
        // symlink_status describes the link itself, so a link to a folder is not a directory here
        // and is never entered. That is what ends the recursion when links form a cycle.
        const auto status = entry.symlink_status();

        // Recursing on the spot puts a subfolder's files between its neighbours: entries One.orv,
        // Bass, Two.orv give One.orv, then everything in Bass, then Two.orv.
        if (fs::is_directory (status))
            referenceWalk (folder + "/" + name, found);
        else if ((fs::is_regular_file (status) || (fs::is_symlink (status) && fs::is_regular_file (entry.status()))) &&
                 name.size() > 3 && name.compare (name.size() - 3, 3, "orv") == 0)
            found.push_back (folder + "/" + name);
    }
}

std::vector<std::string> referenceListing (const std::string& folder)
{
    std::vector<std::string> found;
    referenceWalk (folder, found);
    return found;
}

// Keeps the manager's own order, so callers that cannot know the directory order sort the result
// themselves.
std::vector<std::string> listingOf (const PresetManager& manager)
{
    std::vector<std::string> paths;

    for (int i = 0; i < manager.getPresetCount(); ++i)
        paths.push_back (manager.getPresetPath (i));

    return paths;
}

// Sorts by name, then kind, because a directory's order is unspecified. Expected lists must
// therefore be written in byte order, with "." and ".." ahead of letters. A path that cannot be
// opened gives an empty result.
std::vector<std::pair<std::string, DirectoryReader::EntryKind>> readAll (const std::string& path)
{
    DirectoryReader reader (path);
    DirectoryReader::Entry entry;
    std::vector<std::pair<std::string, DirectoryReader::EntryKind>> entries;

    while (reader.readNextEntry (entry))
        entries.emplace_back (entry.name, entry.kind);

    std::sort (entries.begin(), entries.end());
    return entries;
}

using Kind = DirectoryReader::EntryKind;

// Gives the scan tests a suite name of their own. GoogleTest builds a new fixture for each test,
// so `folder` starts out empty every time.
class PresetScan : public PresetTest
{
};

//==============================================================================
TEST (DirectoryReader, ListsEveryEntryWithItsKindAndTheDotEntries)
{
    TemporaryFolder folder;
    folder.writeFile ("a.orv", "x");
    folder.makeFolder ("sub");
    // Relative link targets are resolved from the folder that holds the link, not from the working
    // directory, so "sub" and "a.orv" mean the entries just made.
    ASSERT_EQ (symlink ("sub", folder.pathOf ("linkToSub").c_str()), 0);
    ASSERT_EQ (symlink ("a.orv", folder.pathOf ("linkToFile").c_str()), 0);
    ASSERT_EQ (symlink ("missing", folder.pathOf ("brokenLink").c_str()), 0);
    ASSERT_EQ (mkfifo (folder.pathOf ("pipe").c_str(), 0600), 0);

    // A link to a file counts as a regular file, while a link to a folder is `other`, like a
    // broken link or a pipe. A walk that descends only into `directory` entries therefore never
    // passes through a link.
    const std::vector<std::pair<std::string, Kind>> expected {
        { ".", Kind::directory },      { "..", Kind::directory },           { "a.orv", Kind::regularFile },
        { "brokenLink", Kind::other }, { "linkToFile", Kind::regularFile }, { "linkToSub", Kind::other },
        { "pipe", Kind::other },       { "sub", Kind::directory },
    };
    EXPECT_EQ (readAll (folder.path()), expected);
}

TEST (DirectoryReader, StaysClosedForWhatCannotBeListed)
{
    TemporaryFolder folder;
    const std::string file = folder.writeFile ("plain.orv", "x");

    // The cases are an empty path, a path that does not exist, and one that exists but is a file.
    for (const std::string& path : { std::string(), folder.pathOf ("missing"), file })
    {
        DirectoryReader reader (path);
        DirectoryReader::Entry entry;
        EXPECT_FALSE (reader.isOpen()) << path;
        // Reading from a closed reader must simply return false: readAll loops without asking
        // isOpen first.
        EXPECT_FALSE (reader.readNextEntry (entry)) << path;
    }
}

TEST (DirectoryReader, ReadsNamesOutsideAscii)
{
    TemporaryFolder folder;
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the "c" of "cke" would become part of \xBC.
    folder.writeFile ("Br\xC3\xBC"
                      "cke.orv",
                      "x");

    const std::vector<std::pair<std::string, Kind>> expected {
        { ".", Kind::directory },
        { "..", Kind::directory },
        { "Br\xC3\xBC"
          "cke.orv",
          Kind::regularFile },
    };
    EXPECT_EQ (readAll (folder.path()), expected);
}

//==============================================================================
struct ExtensionCase
{
    const char* name;
    bool matches;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ExtensionCase. Without it a failing case would be printed as raw bytes, including a pointer that
// differs between runs.
void PrintTo (const ExtensionCase& c, std::ostream* os)
{
    *os << '"' << c.name << '"';
}

class ExtensionTest
    : public PresetTest
    , public testing::WithParamInterface<ExtensionCase>
{
};

TEST_P (ExtensionTest, MatchesNamesThatEndInTheExtension)
{
    // The folder does not exist, so the manager has no files to list and the answer depends on the
    // name alone.
    const auto manager = makeManager (folder.pathOf ("none"));
    EXPECT_EQ (manager->hasPresetExtension (GetParam().name), GetParam().matches) << GetParam().name;
}

// The extension is compared as a bare, case-sensitive ending: "xorv" matches without a dot,
// "a.Orv" does not. "orv" fails because nothing precedes the ending, and "rv" and "" check names
// shorter than the extension itself.
INSTANTIATE_TEST_SUITE_P (Names,
                          ExtensionTest,
                          testing::Values (ExtensionCase { "A.orv", true },
                                           ExtensionCase { "b.ORV", false },
                                           ExtensionCase { "c.txt", false },
                                           ExtensionCase { "xorv", true },
                                           ExtensionCase { "orv", false },
                                           ExtensionCase { "rv", false },
                                           ExtensionCase { "", false },
                                           ExtensionCase { "a.orv.bak", false },
                                           ExtensionCase { "a.Orv", false }));

//==============================================================================
TEST_F (PresetScan, ListsOnlyFilesEndingInTheExtensionWithItsCase)
{
    folder.writeFile ("A.orv", "x");
    folder.writeFile ("b.ORV", "x");
    folder.writeFile ("c.txt", "x");

    const auto manager = makeManager();

    EXPECT_EQ (listingOf (*manager), std::vector<std::string> { folder.pathOf ("A.orv") });
}

TEST_F (PresetScan, ListsANameWithoutADotAndWalksAFolderNamedLikeAPreset)
{
    folder.writeFile ("xorv", "x");
    // The folder's own name ends in the extension, yet it must be walked rather than listed, so
    // only the file inside it appears.
    folder.writeFile ("Deep.orv/Inner.orv", "x");

    const auto manager = makeManager();

    std::vector<std::string> listing = listingOf (*manager);
    std::sort (listing.begin(), listing.end());
    EXPECT_EQ (listing, (std::vector<std::string> { folder.pathOf ("Deep.orv/Inner.orv"), folder.pathOf ("xorv") }));
}

TEST_F (PresetScan, SkipsNamesShorterThanTheExtensionAndGoesOn)
{
    // Short names are mixed in with real presets to show that a rejected name neither ends the
    // scan nor hides a later file. "orv" is the boundary case, exactly as long as the extension.
    for (const char* name : { "o", "rv", "orv", "a.orv", "b", "c.orv" })
        folder.writeFile (name, "x");

    const auto manager = makeManager();

    EXPECT_EQ (listingOf (*manager), referenceListing (folder.path()));
    // Of the six files only a.orv and c.orv qualify. The fixed number catches a mistake that the
    // reference walk might share with the scan.
    EXPECT_EQ (manager->getPresetCount(), 2);
}

TEST_F (PresetScan, PutsASubfoldersFilesWhereTheSubfolderStandsInTheListing)
{
    for (const char* name : { "One.orv",
                              "Two.orv",
                              "Bass/Low.orv",
                              "Bass/Sub.orv",
                              "Bass/Deeper/Lowest.orv",
                              "Three.orv",
                              "Lead/Bright.orv",
                              "Empty/readme.txt",
                              "Four.orv" })
        folder.writeFile (name, "x");

    const auto manager = makeManager();

    const std::vector<std::string> expected = referenceListing (folder.path());
    // Nine files are written and readme.txt does not qualify, which leaves eight. The assertion
    // stops the test before a faulty reference is used for comparison.
    ASSERT_EQ (expected.size(), 8u);
    EXPECT_EQ (listingOf (*manager), expected);
    // Makes sure the reference itself reaches two levels down.
    EXPECT_NE (std::find (expected.begin(), expected.end(), folder.pathOf ("Bass/Deeper/Lowest.orv")), expected.end());
}

TEST_F (PresetScan, AMissingFolderGivesAnEmptyListAndIsNotCreated)
{
    const std::string missing = folder.pathOf ("Orvane Audio/presets/Kestrune");

    const auto manager = makeManager (missing);

    EXPECT_EQ (manager->getPresetCount(), 0);
    // Looks at the topmost missing folder, since creating the full path would have to create that
    // one first.
    EXPECT_FALSE (fileExists (folder.pathOf ("Orvane Audio")));
}

TEST_F (PresetScan, EndsOnALinkCycleAndListsEveryRealFileOnce)
{
    folder.writeFile ("A.orv", "x");
    folder.writeFile ("Sub/B.orv", "x");
    // Loop leads from the root back to itself and Sub/Up leads from Sub to the root. Following
    // either would list the same files again under ever longer paths.
    ASSERT_EQ (symlink (folder.path().c_str(), folder.pathOf ("Loop").c_str()), 0);
    ASSERT_EQ (symlink ("..", folder.pathOf ("Sub/Up").c_str()), 0);
    ASSERT_EQ (symlink ("A.orv", folder.pathOf ("Link.orv").c_str()), 0);

    const auto manager = makeManager();

    std::vector<std::string> listing = listingOf (*manager);
    std::sort (listing.begin(), listing.end());
    // Link.orv is listed under its own path beside A.orv, because links to files count even though
    // links to folders are not entered.
    EXPECT_EQ (listing,
               (std::vector<std::string> {
                   folder.pathOf ("A.orv"), folder.pathOf ("Link.orv"), folder.pathOf ("Sub/B.orv") }));
}

TEST_F (PresetScan, FollowsTheFolderItselfWhenItIsALink)
{
    folder.writeFile ("Real/A.orv", "x");
    ASSERT_EQ (symlink ("Real", folder.pathOf ("Presets").c_str()), 0);

    const auto manager = makeManager (folder.pathOf ("Presets"));

    // The link is followed only to open the folder; the listed paths keep the name the manager was
    // given, Presets and not Real.
    EXPECT_EQ (listingOf (*manager), std::vector<std::string> { folder.pathOf ("Presets/A.orv") });
}

TEST_F (PresetScan, RescanSeesFilesThatAppearedAndVanished)
{
    folder.writeFile ("A.orv", "x");
    const auto manager = makeManager();
    ASSERT_EQ (manager->getPresetCount(), 1);

    folder.writeFile ("B.orv", "x");
    std::filesystem::remove (folder.pathOf ("A.orv"));
    EXPECT_EQ (manager->getPresetCount(), 1);

    manager->rescanPresets();
    // A rescan has to replace the list: if it only added to it, the deleted A.orv would still be
    // there.
    EXPECT_EQ (listingOf (*manager), std::vector<std::string> { folder.pathOf ("B.orv") });
}

TEST_F (PresetScan, ThePresetsFolderLiesUnderTheCommonApplicationDataFolder)
{
    const std::string expected = "/opt/Orvane Audio/presets/Kestrune";
    // The folder may already exist on the machine running the tests, so the test compares before
    // and after instead of demanding that it be absent.
    const bool existedBefore = fileExists ("/opt/Orvane Audio");

    EXPECT_EQ (PresetManager::getPresetsFolder ("Kestrune", "Orvane Audio"), expected);

    // This constructor gets no folder and derives it from the two names, so it must agree with
    // getPresetsFolder.
    const PresetManager manager (parameters, "Kestrune", "Orvane Audio", "orv");
    EXPECT_EQ (manager.getPresetsFolderPath(), expected);
    EXPECT_EQ (fileExists ("/opt/Orvane Audio"), existedBefore);
}
} // namespace
