/*
 * Checks how the preset manager writes and reads preset files, using real files in the fixture's
 * folder. A typical test moves the parameters away from their defaults, writes a file, lets a
 * manager load it and then compares the normalised values and the current preset name with what
 * the file should have caused. Values that must stay put are captured before the load, so a
 * partial change shows up. The parameterised suites feed one line or path per case through the
 * same steps. Files meant to test a rescan are written after the manager is built, because it
 * already lists the folder at that point.
 */
#include "PresetTestFixture.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{
// Two header lines, then an id line and a value line for each of the thirteen parameters, in
// position order. The two frequencies fit 20 * 1000^x: 0.30103 gives 160 and 0.69897 gives 2500,
// the plain defaults checked further down.
const std::string defaultPresetBytes = "Kestrune\r\n13\r\n"
                                       "INPUT_ID\r\n0.5\r\n"
                                       "OUTPUT_ID\r\n0.5\r\n"
                                       "RESONANCE_ID\r\n0.5\r\n"
                                       "ATTACK_ID\r\n0\r\n"
                                       "RELEASE_ID\r\n0.5\r\n"
                                       "START_ID\r\n0.30103\r\n"
                                       "END_ID\r\n0.69897\r\n"
                                       "BIAS_ID\r\n0.5\r\n"
                                       "SC_ID\r\n0\r\n"
                                       "LOCK_ID\r\n0\r\n"
                                       "TYPE_ID\r\n0\r\n"
                                       "SLOPE_ID\r\n0\r\n"
                                       "FLIP_ID\r\n0\r\n";

// Normalised values that differ from the defaults and from setAllAwayFromDefaults.
const Entries distinctEntries {
    { "INPUT_ID", "0.25" },  { "OUTPUT_ID", "0.75" }, { "RESONANCE_ID", "0.2" }, { "ATTACK_ID", "0.3" },
    { "RELEASE_ID", "0.4" }, { "START_ID", "0.1" },   { "END_ID", "0.9" },       { "BIAS_ID", "0.6" },
    { "SC_ID", "1" },        { "LOCK_ID", "1" },      { "TYPE_ID", "1" },        { "SLOPE_ID", "0.333333" },
    { "FLIP_ID", "1" },
};

// Only for well-formed numbers such as those in distinctEntries: std::stof throws on text without
// a number, whereas a load has to turn such text into 0.
float asFloat (const std::string& text)
{
    return std::stof (text);
}

// Records every parameter change that reaches the host side of the processor.
class HostNotifications : public juce::AudioProcessorListener
{
public:
    // The value is the one passed on in the notification, which can lie outside 0 to 1 even though
    // the parameter itself ends up clamped.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        changed.push_back (index);
        values.push_back (value);
    }
    // Pure virtual in the JUCE listener, so it needs a body even though these tests don't use it.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // Filled in step with values: entry k of both vectors comes from the same notification, in
    // order of arrival.
    std::vector<int> changed;
    std::vector<float> values;
};

class PresetFiles : public PresetTest
{
protected:
    // Proves a full load only if the parameters held other values beforehand, so callers start
    // from the defaults or from setAllAwayFromDefaults.
    void expectDistinctEntriesApplied()
    {
        // The tolerance leaves room for the stepped SLOPE_ID: the text 0.333333 ends up at 1/3,
        // about 3.3e-7 away.
        for (const auto& [id, value] : distinctEntries)
            EXPECT_NEAR (normalised (id), asFloat (value), 1e-6) << id;
    }

    float normalisedDefault (const std::string& id) const { return parameters.getParameter (id)->getDefaultValue(); }

    void expectAllAtDefaults()
    {
        // Written out by position rather than taken from the parameters, so that an accidental
        // change of a default fails here. The order must stay that of parameterIdsInOrder.
        const std::vector<float> defaults { 0.5f, 0.5f, 0.5f, 0.0f, 0.5f, 0.30103f, 0.69897f,
                                            0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
        const std::vector<float> actual = allNormalised();

        for (size_t k = 0; k < defaults.size(); ++k)
        {
            // The literals carry five decimals for the frequencies, hence a tolerance; the check
            // against the parameter's own default is exact, because a reset must not leave a
            // rounded value.
            EXPECT_NEAR (actual[k], defaults[k], 1e-5) << parameterIdsInOrder()[k];
            EXPECT_EQ (actual[k], normalisedDefault (parameterIdsInOrder()[k])) << parameterIdsInOrder()[k];
        }
    }
};

//==============================================================================
TEST_F (PresetFiles, ADefaultSaveWritesExactlyTheseBytes)
{
    const auto manager = makeManager();
    const std::string path = folder.pathOf ("Default Sound.orv");

    manager->saveToFile (path);

    EXPECT_EQ (readBytes (path), defaultPresetBytes);
    EXPECT_EQ (manager->getCurrentPresetName(), "Default Sound");
}

TEST_F (PresetFiles, ASaveReplacesAnExistingFileAndRescansTheList)
{
    // Longer than the text a default save produces, so leftover bytes would show if the save wrote
    // over the start without cutting the file.
    const std::string path = folder.writeFile ("Old.orv", std::string (4000, 'x'));
    const auto manager = makeManager();
    ASSERT_EQ (manager->getPresetCount(), 1);
    // Written behind the manager's back: the count can rise from 1 to 2 only if the save scans the
    // folder again.
    folder.writeFile ("Other.orv", "x");

    manager->saveToFile (path);

    EXPECT_EQ (readBytes (path), defaultPresetBytes);
    EXPECT_EQ (manager->getPresetCount(), 2);
}

TEST_F (PresetFiles, EveryParameterSurvivesARoundTripWithinItsStep)
{
    // Plain values, not normalised ones, listed in position order because the loop at the end
    // pairs entry k with saved[k].
    const std::vector<std::pair<std::string, float>> plainValues {
        { "INPUT_ID", -12.3f },  { "OUTPUT_ID", 7.5f },  { "RESONANCE_ID", 73.0f }, { "ATTACK_ID", 12.0f },
        { "RELEASE_ID", 88.0f }, { "START_ID", 440.0f }, { "END_ID", 8000.0f },     { "BIAS_ID", -35.0f },
        { "SC_ID", 1.0f },       { "LOCK_ID", 1.0f },    { "TYPE_ID", 1.0f },       { "SLOPE_ID", 2.0f },
        { "FLIP_ID", 1.0f },
    };

    for (const auto& [id, value] : plainValues)
        parameters.setValue (id, value);

    const std::vector<float> saved = allNormalised();
    const auto manager = makeManager();
    const std::string path = folder.pathOf ("Trip.orv");
    manager->saveToFile (path);

    // Values are written with six significant digits: SLOPE_ID at 2 of 0 to 3 is 2/3 normalised,
    // which becomes 0.666667.
    EXPECT_NE (readBytes (path).find ("SLOPE_ID\r\n0.666667\r\n"), std::string::npos);

    // Without this reset the comparison would pass even if the load did nothing.
    for (const auto& id : parameterIdsInOrder())
        parameters.resetToDefault (id);

    manager->loadFromFile (path);

    for (size_t k = 0; k < plainValues.size(); ++k)
    {
        const auto& [id, value] = plainValues[k];
        // Half a unit in the sixth decimal, the largest error that rounding to six digits gives a
        // value between 0.1 and 1.
        EXPECT_NEAR (normalised (id), saved[k], 5e-7) << id;
        // The tolerance grows with the value, since an error in the normalised value is magnified
        // on the frequency scale: 8000 may be off by about 0.08, 7.5 by less than 0.0001.
        EXPECT_NEAR (plain (id), value, std::abs (value) * 1e-5f + 1e-5f) << id;
    }

    // Exact, because a stepped parameter has to snap back from 0.666667 to its step.
    EXPECT_EQ (plain ("SLOPE_ID"), 2.0f);
}

TEST_F (PresetFiles, LineFeedFilesLoadLikeCarriageReturnLineFeedFiles)
{
    const auto manager = makeManager();

    for (const std::string lineEnd : { "\r\n", "\n" })
    {
        // Repeated for each line end; otherwise the second load could pass on the values left by
        // the first.
        setAllAwayFromDefaults();
        manager->loadFromFile (folder.writeFile ("Ends.orv", presetText ("13", distinctEntries, lineEnd)));

        expectDistinctEntriesApplied();
        EXPECT_EQ (manager->getCurrentPresetName(), "Ends");
    }
}

TEST_F (PresetFiles, ALoneCarriageReturnStaysPartOfItsLine)
{
    const auto manager = makeManager();
    setAllAwayFromDefaults();
    const std::vector<float> before = allNormalised();

    // Only the carriage return directly before the line feed belongs to the line end. The other
    // one stays, so the first line reads as the name plus a carriage return and the file is
    // refused.
    manager->loadFromFile (folder.writeFile ("Cr.orv", "Kestrune\r\r\n13\r\n" + presetText ("13", distinctEntries)));

    EXPECT_EQ (allNormalised(), before);
    // The name a manager has before any load or save succeeds, so it shows that the refused file
    // did not become the current preset.
    EXPECT_EQ (manager->getCurrentPresetName(), "Default");
}

struct FirstLineCase
{
    const char* description;
    // Brings its own line end, because the test puts the rest of the file straight after it.
    const char* line;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be shown as raw bytes.
void PrintTo (const FirstLineCase& c, std::ostream* os)
{
    *os << c.description;
}

class ForeignFirstLine
    : public PresetFiles
    , public testing::WithParamInterface<FirstLineCase>
{
};

TEST_P (ForeignFirstLine, ChangesNothing)
{
    const auto manager = makeManager();
    setAllAwayFromDefaults();
    const std::vector<float> before = allNormalised();
    // A valid count and all thirteen entries, so the first line is the only possible reason for
    // the refusal.
    const std::string body = joinLines ({ "13" }) + joinLines (entryLines (distinctEntries));

    manager->loadFromFile (folder.writeFile ("Foreign.orv", GetParam().line + body));

    EXPECT_EQ (allNormalised(), before);
    EXPECT_EQ (manager->getCurrentPresetName(), "Default");
}

INSTANTIATE_TEST_SUITE_P (Lines,
                          ForeignFirstLine,
                          testing::Values (FirstLineCase { "lower case", "kestrune\r\n" },
                                           FirstLineCase { "upper case", "KESTRUNE\r\n" },
                                           FirstLineCase { "trailing blank", "Kestrune \r\n" },
                                           FirstLineCase { "leading blank", " Kestrune\r\n" },
                                           FirstLineCase { "byte-order mark", "\xEF\xBB\xBFKestrune\r\n" },
                                           FirstLineCase { "trailing tab", "Kestrune\t\n" },
                                           FirstLineCase { "empty", "\r\n" }));

TEST_F (PresetFiles, AnEmptyOrMissingFileChangesNothing)
{
    const auto manager = makeManager();
    setAllAwayFromDefaults();
    const std::vector<float> before = allNormalised();

    manager->loadFromFile (folder.writeFile ("Empty.orv", ""));
    manager->loadFromFile (folder.pathOf ("Missing.orv"));
    // A folder whose name ends like a preset: the path exists, but there is no text to read from
    // it.
    manager->loadFromFile (folder.makeFolder ("Folder.orv"));
    manager->loadFromFile ("");

    EXPECT_EQ (allNormalised(), before);
    EXPECT_EQ (manager->getCurrentPresetName(), "Default");
}

TEST_F (PresetFiles, ShuffledEntriesReachTheirOwnParameters)
{
    Entries shuffled;

    // Each index from 0 to 12 occurs once, so every parameter still has its entry, but not at its
    // own position. A loader that went by position instead of id would fail.
    for (const size_t k : { 12u, 3u, 7u, 0u, 11u, 5u, 9u, 1u, 10u, 2u, 8u, 6u, 4u })
        shuffled.push_back (distinctEntries[k]);

    const auto manager = makeManager();
    manager->loadFromFile (folder.writeFile ("Shuffled.orv", presetText ("13", shuffled)));

    expectDistinctEntriesApplied();
}

TEST_F (PresetFiles, TheLaterOfTwoEntriesForOneIdRemains)
{
    setAllAwayFromDefaults();
    const float flipBefore = normalised ("FLIP_ID");

    // Leaves out FLIP_ID, the last entry. The RESONANCE_ID added next makes it thirteen again, so
    // the count is used up by entries, not by distinct ids, and FLIP_ID gets no value.
    Entries entries (distinctEntries.begin(), distinctEntries.end() - 1);
    // Lands in front of the existing RESONANCE_ID entry, so the swap is needed to make 0.9 the
    // later of the two.
    entries.insert (entries.begin() + 2, { "RESONANCE_ID", "0.9" });
    std::swap (entries[2], entries[3]); // RESONANCE 0.2 first, then 0.9

    const auto manager = makeManager();
    manager->loadFromFile (folder.writeFile ("Twice.orv", presetText ("13", entries)));

    EXPECT_NEAR (normalised ("RESONANCE_ID"), 0.9f, 1e-6);
    EXPECT_NEAR (normalised ("INPUT_ID"), 0.25f, 1e-6);
    EXPECT_EQ (normalised ("FLIP_ID"), flipBefore); // the thirteenth entry was the second RESONANCE
}

// The count plays two parts: it limits how many entries are read, in file order, and it is the
// first position to be reset afterwards, in parameter order.
TEST_F (PresetFiles, ACountOfFiveAppliesFiveEntriesThenResetsPositionsFiveOn)
{
    setAllAwayFromDefaults();
    // The first five are applied, the last two ignored. START_ID, SLOPE_ID and TYPE_ID sit at
    // positions 5, 11 and 10, so the reset undoes them; INPUT_ID and RESONANCE_ID, at 0 and 2,
    // keep their new values.
    const Entries entries {
        { "START_ID", "0.9" },     { "INPUT_ID", "0.1" },  { "SLOPE_ID", "1" },    { "TYPE_ID", "1" },
        { "RESONANCE_ID", "0.2" }, { "OUTPUT_ID", "0.9" }, { "ATTACK_ID", "0.9" },
    };

    const auto manager = makeManager();
    const float outputBefore = normalised ("OUTPUT_ID");
    const float attackBefore = normalised ("ATTACK_ID");
    const float releaseBefore = normalised ("RELEASE_ID");

    manager->loadFromFile (folder.writeFile ("Five.orv", presetText ("5", entries)));

    EXPECT_NEAR (normalised ("INPUT_ID"), 0.1f, 1e-6);
    EXPECT_NEAR (normalised ("RESONANCE_ID"), 0.2f, 1e-6);
    // OUTPUT_ID, ATTACK_ID and RELEASE_ID lie below position 5 and have no entry among the first
    // five, so they are neither set nor reset.
    EXPECT_EQ (normalised ("OUTPUT_ID"), outputBefore);
    EXPECT_EQ (normalised ("ATTACK_ID"), attackBefore);
    EXPECT_EQ (normalised ("RELEASE_ID"), releaseBefore);

    for (size_t k = 5; k < 13; ++k)
        EXPECT_EQ (normalised (parameterIdsInOrder()[k]), normalisedDefault (parameterIdsInOrder()[k]))
            << parameterIdsInOrder()[k];

    // The entry asked for 0.9; the default is back because the reset runs after the entries.
    EXPECT_EQ (plain ("START_ID"), 160.0f);
    EXPECT_NEAR (plain ("END_ID"), 2500.0f, 1e-3f);
    EXPECT_EQ (plain ("SLOPE_ID"), 0.0f);
    EXPECT_EQ (manager->getCurrentPresetName(), "Five");
}

class CountWithoutEntries
    : public PresetFiles
    , public testing::WithParamInterface<std::string>
{
};

TEST_P (CountWithoutEntries, ResetsEveryParameterAndTakesTheName)
{
    setAllAwayFromDefaults();
    const auto manager = makeManager();

    // The file still holds all thirteen entries, so a count line wrongly taken as positive would
    // show as values from distinctEntries.
    manager->loadFromFile (folder.writeFile ("Reset.orv", presetText (GetParam(), distinctEntries)));

    expectAllAtDefaults();
    EXPECT_EQ (plain ("START_ID"), 160.0f);
    EXPECT_EQ (plain ("RESONANCE_ID"), 50.0f);
    EXPECT_EQ (manager->getCurrentPresetName(), "Reset");
}

// Text without a leading number reads as 0, and 0x13 stops at the x. Negative counts must act like
// 0: no entries, and a reset that starts at position 0.
INSTANTIATE_TEST_SUITE_P (CountLines, CountWithoutEntries, testing::Values ("0", "", "many", "-3", "-20", "0x13"));

TEST_F (PresetFiles, ALargerCountReadsThirteenEntriesAndIgnoresTheRest)
{
    const auto manager = makeManager();
    // Reads as 20. Were the surplus entries applied, INPUT_ID would end at 1 instead of 0.25.
    const std::string text = presetText ("20 entries follow", distinctEntries) +
                             joinLines ({ "INPUT_ID", "1", "RESONANCE_ID", "1", "trailing text" });

    manager->loadFromFile (folder.writeFile ("Twenty.orv", text));

    expectDistinctEntriesApplied();
}

TEST_F (PresetFiles, TheCountLineIsReadLikeAtol)
{
    const auto manager = makeManager();

    // Leading white space and a sign are accepted, reading stops at the first non-digit, and 0013
    // is decimal, not octal. The last number does not fit into 64 bits and must still count as at
    // least thirteen.
    for (const std::string countLine : { " 13", "+13", "\t13", "13.9", "0013", "99999999999999999999999" })
    {
        setAllAwayFromDefaults();
        manager->loadFromFile (folder.writeFile ("Count.orv", presetText (countLine, distinctEntries)));
        expectDistinctEntriesApplied();
    }
}

TEST_F (PresetFiles, AFileCutOffAfterFourEntriesAppliesThoseAndKeepsTheRest)
{
    setAllAwayFromDefaults();
    const std::vector<float> before = allNormalised();
    const Entries firstFour (distinctEntries.begin(), distinctEntries.begin() + 4);

    const auto manager = makeManager();
    // The reset goes by the count line, not by the entries found: with 13 announced there is
    // nothing to reset, so the nine parameters without an entry keep their values.
    manager->loadFromFile (folder.writeFile ("Cut.orv", presetText ("13", firstFour)));

    const std::vector<float> after = allNormalised();

    for (size_t k = 0; k < after.size(); ++k)
    {
        if (k < 4)
            EXPECT_NEAR (after[k], asFloat (distinctEntries[k].second), 1e-6) << distinctEntries[k].first;
        else
            EXPECT_EQ (after[k], before[k]) << distinctEntries[k].first;
    }

    EXPECT_EQ (manager->getCurrentPresetName(), "Cut");
}

TEST_F (PresetFiles, AnEntryWithAnUnknownIdIsSkippedWithBothItsLines)
{
    setAllAwayFromDefaults();
    const float inputBefore = normalised ("INPUT_ID");
    const float resonanceBefore = normalised ("RESONANCE_ID");
    // Ids must match exactly, including case, blanks and length. The explicit length of 9 keeps
    // the zero byte in the string; a comparison that stopped there would take it for INPUT_ID.
    // Skipped entries use up the count too, so OUTPUT_ID is the sixth of six.
    const Entries entries {
        { "NOT_AN_ID", "0.25" },
        { "input_id", "0.25" },
        { "", "0.25" },
        { "INPUT_ID ", "0.25" },
        { std::string ("INPUT_ID\0", 9), "0.25" },
        { "OUTPUT_ID", "0.75" },
    };

    const auto manager = makeManager();
    manager->loadFromFile (folder.writeFile ("Unknown.orv", presetText ("6", entries)));

    EXPECT_EQ (normalised ("INPUT_ID"), inputBefore);
    // Reached only if each skipped entry gives up its value line as well; otherwise 0.25 would be
    // taken for the next id and the pairs would shift.
    EXPECT_NEAR (normalised ("OUTPUT_ID"), 0.75f, 1e-6);
    EXPECT_EQ (normalised ("RESONANCE_ID"), resonanceBefore);
}

struct ValueCase
{
    const char* line;
    const char* id;
    // The value after limiting to 0 to 1, not the number in the text.
    float expectedNormalised;
};

void PrintTo (const ValueCase& c, std::ostream* os)
{
    *os << c.id << " \"" << c.line << '"';
}

class ValueLine
    : public PresetFiles
    , public testing::WithParamInterface<ValueCase>
{
};

TEST_P (ValueLine, IsReadLikeJuceReadsADouble)
{
    const ValueCase& c = GetParam();
    setAllAwayFromDefaults();
    const auto manager = makeManager();

    // One entry under a count of 13: the file ends early and no reset follows, so the result comes
    // from the value line alone.
    manager->loadFromFile (folder.writeFile ("Value.orv", presetText ("13", { { c.id, c.line } })));

    EXPECT_NEAR (normalised (c.id), c.expectedNormalised, 1e-7) << c.line;
}

// Numbers past either end stop at that end, infinities included, and 1e300 is beyond the range of
// a float. Text after a number is ignored; text without one, an empty line and both spellings of
// nan give 0.
INSTANTIATE_TEST_SUITE_P (Lines,
                          ValueLine,
                          testing::Values (ValueCase { "2", "RESONANCE_ID", 1.0f },
                                           ValueCase { "4e-05", "START_ID", 4e-05f },
                                           ValueCase { "-1", "RESONANCE_ID", 0.0f },
                                           ValueCase { "  0.25 and text", "RESONANCE_ID", 0.25f },
                                           ValueCase { ".75", "RESONANCE_ID", 0.75f },
                                           ValueCase { "abc", "RESONANCE_ID", 0.0f },
                                           ValueCase { "", "RESONANCE_ID", 0.0f },
                                           ValueCase { "nan", "RESONANCE_ID", 0.0f },
                                           ValueCase { "NaN", "START_ID", 0.0f },
                                           ValueCase { "inf", "RESONANCE_ID", 1.0f },
                                           ValueCase { "-inf", "RESONANCE_ID", 0.0f },
                                           ValueCase { "1e300", "START_ID", 1.0f }));

TEST_F (PresetFiles, AValueOfTwoLeavesTheParameterAtItsMaximum)
{
    const auto manager = makeManager();
    HostNotifications host;
    processor.addListener (&host);

    manager->loadFromFile (folder.writeFile ("Two.orv", presetText ("13", { { "SLOPE_ID", "2" } })));
    // The listener is a local object, so it has to leave the processor's list before it goes out
    // of scope.
    processor.removeListener (&host);

    // The host is told the raw 2 from the file, once, while the parameter itself stops at its
    // maximum.
    EXPECT_EQ (host.values, std::vector<float> { 2.0f });
    EXPECT_EQ (plain ("SLOPE_ID"), 3.0f);
    EXPECT_EQ (normalised ("SLOPE_ID"), 1.0f);
}

struct BaseNameCase
{
    const char* path;
    const char* baseName;
};

void PrintTo (const BaseNameCase& c, std::ostream* os)
{
    *os << '"' << c.path << '"';
}

class BaseName
    : public PresetTest
    , public testing::WithParamInterface<BaseNameCase>
{
};

TEST_P (BaseName, DropsTheExtensionAndTheFolders)
{
    // The name comes from the text of the path alone, so the files in the cases need not exist.
    const auto manager = makeManager (folder.pathOf ("none"));
    EXPECT_EQ (manager->getBaseName (GetParam().path), GetParam().baseName) << GetParam().path;
}

// The last four characters go, whatever they are: mypreset becomes mypr and abcd becomes empty.
// Folders end at the last slash or backslash, whichever comes later, and a path shorter than four
// characters gives an empty name.
INSTANTIATE_TEST_SUITE_P (Paths,
                          BaseName,
                          testing::Values (BaseNameCase { "C:\\ProgramData\\Presets\\Deep.orv", "Deep" },
                                           BaseNameCase { "/opt/presets/Deep.orv", "Deep" },
                                           BaseNameCase { "C:\\ProgramData\\Presets/Bass/Deep.orv", "Deep" },
                                           BaseNameCase { "x.orv", "x" },
                                           BaseNameCase { ".orv", "" },
                                           BaseNameCase { "a.orv", "a" },
                                           BaseNameCase { "mypreset", "mypr" },
                                           BaseNameCase { "/presets/mypreset", "mypr" },
                                           BaseNameCase { "abcd", "" },
                                           BaseNameCase { "", "" },
                                           BaseNameCase { "/a/.orv", "" },
                                           BaseNameCase { "/a/b.c.orv", "b.c" }));

//==============================================================================
TEST_F (PresetFiles, SavingIntoAMissingFolderChangesNothing)
{
    folder.writeFile ("Listed.orv", defaultPresetBytes);
    const auto manager = makeManager();
    // Gives the manager a name other than its initial one, so the check below can tell a kept name
    // from a reset one.
    manager->loadFromFile (folder.pathOf ("Listed.orv"));
    const std::string path = folder.pathOf ("Missing/New.orv");

    manager->saveToFile (path);

    EXPECT_FALSE (fileExists (path));
    // The save must not create the folder on its way to failing.
    EXPECT_FALSE (fileExists (folder.pathOf ("Missing")));
    EXPECT_EQ (manager->getCurrentPresetName(), "Listed");
    EXPECT_EQ (manager->getPresetCount(), 1);
}

// Makes a file unwritable for the test's user: without write permission, or, for root (who
// writes regardless of permissions), with the file system's immutable flag.
class UnwritableFile
{
public:
    explicit UnwritableFile (std::string filePath) : path (std::move (filePath))
    {
        // Root is not stopped by permission bits, so that case needs the flag instead.
        if (geteuid() != 0)
        {
            made = chmod (path.c_str(), 0444) == 0;
            return;
        }

        made = setImmutable (true);
    }

    // While the flag is set not even root can delete the file, so the test folder could not be
    // removed. The permission route needs no undoing, since deleting depends on the folder's
    // permissions.
    ~UnwritableFile()
    {
        if (made && geteuid() == 0)
            setImmutable (false);
    }

    // A copy would clear the flag on its destruction while the first object still relied on it.
    UnwritableFile (const UnwritableFile&) = delete;
    UnwritableFile& operator= (const UnwritableFile&) = delete;

    // False if the change failed, for example on a file system without these flags; a test must
    // check it before it counts on the save failing.
    bool wasMade() const { return made; }

private:
    bool setImmutable (bool immutable) const
    {
        // Read access is enough for the flag calls, and the only kind available when clearing, as
        // an immutable file cannot be opened for writing.
        const int fd = open (path.c_str(), O_RDONLY | O_NONBLOCK);

        if (fd < 0)
            return false;

        int flags = 0;
        bool done = ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;

        if (done)
        {
            // Changes one bit of the flags just read, so the file's other attributes are written
            // back as they were.
            flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
        }

        // Reached whether or not the flag calls succeeded, so the descriptor is not leaked.
        close (fd);
        return done;
    }

    std::string path;
    bool made = false;
};

TEST_F (PresetFiles, SavingOverAReadOnlyFileChangesNothing)
{
    const std::string path = folder.writeFile ("Locked.orv", "Kestrune\r\n0\r\n");
    // Built before Later.orv exists, so its list holds one file; a rescan after the failed save
    // would raise that to two.
    const auto manager = makeManager();
    const UnwritableFile unwritable (path);

    if (!unwritable.wasMade())
        GTEST_SKIP() << "running as root on a file system without the immutable flag: cannot make a file unwritable";

    folder.writeFile ("Later.orv", "x");
    manager->saveToFile (path);

    EXPECT_EQ (readBytes (path), "Kestrune\r\n0\r\n");
    EXPECT_EQ (manager->getCurrentPresetName(), "Default");
    EXPECT_EQ (manager->getPresetCount(), 1); // not rescanned: Later.orv is not listed yet
}

TEST_F (PresetFiles, NamesOutsideAsciiAreWrittenAndReadByTheirUtf8Bytes)
{
    const auto manager = makeManager();
    // The literal is split because a hex escape takes in all hex digits that follow: without the
    // break, the b and e of the next word would become part of it.
    const std::string path = folder.pathOf ("\xC3\x9C"
                                            "ber \xE2\x99\xAA.orv");

    parameters.setValue ("RESONANCE_ID", 80.0f);
    manager->saveToFile (path);
    // Moves the value off 80, so that only the load can bring it back.
    parameters.setValue ("RESONANCE_ID", 10.0f);
    manager->loadFromFile (path);

    EXPECT_EQ (plain ("RESONANCE_ID"), 80.0f);
    EXPECT_EQ (manager->getCurrentPresetName(),
               "\xC3\x9C"
               "ber \xE2\x99\xAA");
    // Stops the test here if the list is empty, before its first path is asked for.
    ASSERT_EQ (manager->getPresetCount(), 1);
    EXPECT_EQ (manager->getPresetPath (0), path);
}

//==============================================================================
TEST_F (PresetFiles, AnAppliedLoadTellsTheHostAndReachesTheEngineAtTheNextHandOver)
{
    // Hands the default values to the engine, which gives the checks before the second call a
    // known starting state.
    processor.prepareToPlay (48000.0, 256);
    HostNotifications host;
    processor.addListener (&host);

    const auto manager = makeManager();
    manager->loadFromFile (folder.writeFile (
        "Road.orv",
        presetText (
            "13",
            { { "START_ID", "0.5" }, { "RESONANCE_ID", "0.8" }, { "TYPE_ID", "1" }, { "SLOPE_ID", "0.333333" } })));
    processor.removeListener (&host);

    // Positions of START_ID, RESONANCE_ID, TYPE_ID and SLOPE_ID: one notification per entry, in
    // the order of the file rather than of the parameters.
    EXPECT_EQ (host.changed, (std::vector<int> { 5, 2, 10, 11 }));
    // The load has changed the parameters, but the engine still runs on the values from the first
    // prepareToPlay.
    EXPECT_EQ (processor.engine.getStart(), 160.0);
    EXPECT_EQ (processor.engine.getType(), 0);

    processor.prepareToPlay (48000.0, 256);

    // Halfway on the frequency scale: 20 * 1000^0.5 is 632.456.
    EXPECT_NEAR (processor.engine.getStart(), 632.456, 1e-3);
    EXPECT_EQ (processor.engine.getResonance(), 80.0);
    EXPECT_EQ (processor.engine.getType(), 1);
    // 0.333333 of the range 0 to 3 snaps to step 1.
    EXPECT_EQ (processor.engine.getSlope(), 1);
}
} // namespace
