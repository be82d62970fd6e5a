#include "StateChunk.h"
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

// The state chunk: what getStateInformation writes, what setStateInformation accepts and
// ignores, and how restored values travel the parameter road to the engine.

namespace
{
const juce::Identifier scaleId ("scale_fac_id");

/** The processor, with every ID that a hand-over passes to its listener method recorded; the
    hand-over right after a restore thus shows what the restore queued, in queue order. */
class RecordingProcessor : public Template01AudioProcessor
{
public:
    void parameterValueChanged (juce::String id) override
    {
        handedOver.add (id);
        Template01AudioProcessor::parameterValueChanged (id);
    }

    /** Hands the queue over (as the start of a block does, without audio) and returns what it held. */
    juce::StringArray handOver()
    {
        handedOver.clear();
        parameterManager.dispatchPendingChanges();
        return handedOver;
    }

    juce::StringArray handedOver;
};

/** Counts the parameter changes that reach the host. */
struct HostNotifications : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changed.add (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    juce::Array<int> changed;
};

juce::StringArray tableIds()
{
    juce::StringArray ids;
    for (const auto& row : parameterTable())
        ids.add (row.id);
    return ids;
}

std::array<float, numParameters> valuesOf (const Template01AudioProcessor& processor)
{
    std::array<float, numParameters> values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = processor.parameterManager.getValue (parameterTable()[i].id);
    return values;
}

/** The tree as XML text, for comparing two trees whole. */
juce::String treeText (Template01AudioProcessor& processor)
{
    const juce::ScopedLock lock (processor.parameterManager.getStateLock());
    return processor.parameterManager.getValueTreeState().state.toXmlString (
        juce::XmlElement::TextFormat().singleLine());
}

/** Writes every parameter's current value into the tree now, as the framework's timer does
    on the message thread. copyState is the framework's public way to get that write-back. */
void writeBackNow (Template01AudioProcessor& processor)
{
    processor.parameterManager.getValueTreeState().copyState();
}

/** A processor that is no longer in its constructed state: prepared, with non-default values
    handed over and written back, a scale stored, and an empty queue. */
void moveAwayFromDefaults (RecordingProcessor& processor)
{
    ProcessorDriver driver (processor);
    driver.prepare();
    driver.set (ParameterIds::input, -3.5f);
    driver.set (ParameterIds::resonance, 70.0f);
    driver.set (ParameterIds::start, 500.0f);
    driver.set (ParameterIds::end, 8000.0f);
    driver.set (ParameterIds::slope, 2.0f);
    driver.set (ParameterIds::flip, 1.0f);
    processor.parameterManager.setStateProperty (scaleId, 1.5);
    writeBackNow (processor);
    processor.handOver();
}
} // namespace

TEST (StateChunk, DefaultChunkAfterConstructionHasTheExactLayout)
{
    Template01AudioProcessor processor;
    const auto chunk = StateChunk::of (processor);

    const juce::String expectedText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Kestrune_1>"
                                      "<PARAM id=\"ATTACK_ID\" value=\"0.0\"/>"
                                      "<PARAM id=\"BIAS_ID\" value=\"0.0\"/>"
                                      "<PARAM id=\"END_ID\" value=\"2499.99951171875\"/>"
                                      "<PARAM id=\"FLIP_ID\" value=\"0.0\"/>"
                                      "<PARAM id=\"INPUT_ID\" value=\"0.0\"/>"
                                      "<PARAM id=\"LOCK_ID\" value=\"0.0\"/>"
                                      "<PARAM id=\"OUTPUT_ID\" value=\"0.0\"/>"
                                      "<PARAM id=\"RELEASE_ID\" value=\"50.0\"/>"
                                      "<PARAM id=\"RESONANCE_ID\" value=\"50.0\"/>"
                                      "<PARAM id=\"SC_ID\" value=\"0.0\"/>"
                                      "<PARAM id=\"SLOPE_ID\" value=\"0.0\"/>"
                                      "<PARAM id=\"START_ID\" value=\"160.0\"/>"
                                      "<PARAM id=\"TYPE_ID\" value=\"0.0\"/>"
                                      "</Kestrune_1>";

    const auto textBytes = expectedText.getNumBytesAsUTF8();
    ASSERT_EQ (chunk.getSize(), textBytes + 9);

    // Magic "VC2!", then n = size - 9, little-endian.
    EXPECT_EQ (std::memcmp (chunk.getData(), "VC2!", 4), 0);
    EXPECT_EQ (StateChunk::readUint32 (chunk, 0), StateChunk::magic);
    EXPECT_EQ (StateChunk::readUint32 (chunk, 4), static_cast<std::uint32_t> (chunk.getSize() - 9));

    // The text: the default declaration, one space, the tree on one line; then one zero byte.
    const auto* text = static_cast<const char*> (chunk.getData()) + 8;
    EXPECT_EQ (juce::String::fromUTF8 (text, static_cast<int> (textBytes)), expectedText);
    EXPECT_EQ (std::memcmp (text, StateChunk::declaration, std::strlen (StateChunk::declaration)), 0);
    EXPECT_EQ (chunk[chunk.getSize() - 1], 0);
    for (size_t i = 0; i < textBytes; ++i)
    {
        EXPECT_NE (text[i], '\n') << i;
        EXPECT_NE (text[i], '\r') << i;
        EXPECT_NE (text[i], '\0') << i;
    }

    // Read as XML: root "Kestrune_1" without "scale_fac_id", thirteen PARAMs ascending by ID,
    // each holding its parameter's default.
    const auto xml = juce::parseXML (StateChunk::textOf (chunk));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), juce::String ("Kestrune_1"));
    EXPECT_EQ (xml->getNumAttributes(), 0);
    EXPECT_FALSE (xml->hasAttribute ("scale_fac_id"));
    ASSERT_EQ (xml->getNumChildElements(), numParameters);

    auto sortedIds = tableIds();
    sortedIds.sort (false);
    for (int i = 0; i < numParameters; ++i)
    {
        const auto* child = xml->getChildElement (i);
        EXPECT_EQ (child->getTagName(), juce::String ("PARAM"));
        EXPECT_EQ (child->getNumAttributes(), 2);
        EXPECT_EQ (child->getStringAttribute ("id"), sortedIds[i]);
        EXPECT_EQ (static_cast<float> (child->getDoubleAttribute ("value")),
                   processor.parameterManager.getValue (sortedIds[i]))
            << sortedIds[i];
    }
}

TEST (StateChunk, ChunkReplacesWhateverTheBlockHeld)
{
    Template01AudioProcessor processor;
    const auto expected = StateChunk::of (processor);

    juce::MemoryBlock block (4096);
    block.fillWith (0xAB);
    processor.getStateInformation (block);

    EXPECT_EQ (block, expected);
}

TEST (StateChunk, SavingChangesNothing)
{
    RecordingProcessor processor;
    moveAwayFromDefaults (processor);
    const auto before = treeText (processor);
    const auto values = valuesOf (processor);

    const auto first = StateChunk::of (processor);
    const auto second = StateChunk::of (processor);

    EXPECT_EQ (first, second);
    EXPECT_EQ (treeText (processor), before);
    EXPECT_EQ (valuesOf (processor), values);
    EXPECT_TRUE (processor.handOver().isEmpty());
}

// A save right after a change, before the framework's timer has written the values into its tree
// (or from a host that never runs the message loop), holds the values just set.
TEST (StateChunk, SaveRightAfterAChangeHoldsTheNewValues)
{
    const std::array<float, numParameters> plainValues { -7.3f,  4.2f, 83.0f, 12.0f, 27.0f, 333.3f, 7777.0f,
                                                         -41.0f, 1.0f, 1.0f,  1.0f,  2.0f,  1.0f };
    Template01AudioProcessor saved;
    for (size_t i = 0; i < plainValues.size(); ++i)
        saved.parameterManager.setValue (parameterTable()[i].id, plainValues[i]);

    const auto chunk = StateChunk::of (saved);

    Template01AudioProcessor restored;
    StateChunk::restore (restored, chunk);
    EXPECT_EQ (valuesOf (restored), valuesOf (saved));

    // Saving again, with nothing changed in between, writes the same bytes.
    EXPECT_EQ (StateChunk::of (saved), chunk);
}

// Once the framework has written the values into its tree, the chunk is that tree's text byte for
// byte, as it was before saves wrote values themselves; saving does not touch a settled tree.
TEST (StateChunk, SettledStateKeepsItsBytes)
{
    RecordingProcessor processor;
    moveAwayFromDefaults (processor);
    const auto tree = treeText (processor);

    juce::MemoryBlock expected;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (tree), expected);
    EXPECT_EQ (StateChunk::of (processor), expected);
    EXPECT_EQ (treeText (processor), tree);
}

TEST (StateChunk, RoundTripRestoresEveryParameterAndTheScale)
{
    // A value away from the default for every parameter, in table order.
    const std::array<float, numParameters> plainValues { -7.3f,  4.2f, 83.0f, 12.0f, 27.0f, 333.3f, 7777.0f,
                                                         -41.0f, 1.0f, 1.0f,  1.0f,  2.0f,  1.0f };
    Template01AudioProcessor saved;
    for (size_t i = 0; i < plainValues.size(); ++i)
        saved.parameterManager.setValue (parameterTable()[i].id, plainValues[i]);
    saved.parameterManager.setStateProperty (scaleId, 2.25);
    writeBackNow (saved);

    const auto chunk = StateChunk::of (saved);

    RecordingProcessor restored;
    HostNotifications host;
    restored.addListener (&host);
    StateChunk::restore (restored, chunk);
    restored.removeListener (&host);

    const auto savedValues = valuesOf (saved);
    const auto restoredValues = valuesOf (restored);
    Template01AudioProcessor untouched;
    for (size_t i = 0; i < savedValues.size(); ++i)
    {
        EXPECT_EQ (restoredValues[i], savedValues[i]) << parameterTable()[i].id;
        EXPECT_NE (restoredValues[i], untouched.parameterManager.getValue (parameterTable()[i].id))
            << parameterTable()[i].id << " was not moved away from its default by the test";
    }

    EXPECT_EQ (static_cast<double> (restored.parameterManager.getStateProperty (scaleId)), 2.25);
    EXPECT_EQ (host.changed.size(), numParameters);

    // And the restored instance writes the same chunk back.
    EXPECT_EQ (StateChunk::of (restored), chunk);
}

TEST (StateChunk, BadChunksChangeNothing)
{
    using StateChunk::make;
    using StateChunk::param;
    using StateChunk::text;

    // A chunk that would change START, TYPE and the scale if it were accepted.
    const juce::String body = param ("START_ID", "1000.0") + param ("TYPE_ID", "1.0");
    const auto goodText = text (body).replace ("<Kestrune_1>", "<Kestrune_1 scale_fac_id=\"3.0\">");
    const auto good = make (goodText);
    const auto goodLength = static_cast<std::int64_t> (goodText.getNumBytesAsUTF8());

    struct Case
    {
        const char* name;
        juce::MemoryBlock chunk;
        int sizeOverride = 0; // when not 0, the size passed instead of the chunk's own
        bool nullData = false;
    };

    // The whole text of a good chunk, followed by bytes that are not UTF-8.
    const auto withBytesAfterTheText = [&body] (const std::string& bytes)
    { return StateChunk::makeFromBytes (text (body).toStdString() + bytes); };

    const auto firstBytes = [&good] (size_t count) { return juce::MemoryBlock (good.getData(), count); };
    const auto withByte = [&good] (size_t index, char value)
    {
        auto copy = good;
        copy[index] = value;
        return copy;
    };

    const std::vector<Case> cases = {
        { "empty", {} },
        { "no data", {}, 0, true },
        { "negative size", good, -1 },
        { "only the magic", firstBytes (4) },
        { "exactly 8 bytes", firstBytes (8) },
        { "8 bytes of a one-byte text", make ("<", 1, StateChunk::magic, false), 8 },
        { "wrong magic", withByte (3, '?') },
        { "magic in the other byte order", make (goodText, -1, 0x56433221) },
        { "zero magic", make (goodText, -1, 0) },
        { "length 0", make (goodText, 0) },
        { "length with the top bit set", make (goodText, 0x80000000 | goodLength) },
        { "length 0xFFFFFFFF", make (goodText, 0xFFFFFFFF) },
        { "length that cuts the text", make (goodText, goodLength / 2) },
        { "empty text", make ("", 1) },
        { "only blanks", make ("   ") },
        { "not XML", make ("Kestrune_1 START_ID 1000") },
        { "unclosed root", make (text (body).replace ("</Kestrune_1>", "")) },
        { "unclosed attribute", make (text ("<PARAM id=\"START_ID\" value=\"1000.0/>")) },
        { "a byte that is not UTF-8", withBytesAfterTheText ("\xff") },
        { "a five-byte UTF-8 form", withBytesAfterTheText ("\xf8\x88\x80\x80\x80") },
        { "a UTF-8 sequence cut short", withBytesAfterTheText ("\xe2\x82") },
        { "a processing instruction inside the root", make (text ("<?x?>text" + body)) },
        { "a processing instruction after a PARAM", make (text (body + "<?x y?>")) },
        { "an attribute named twice", make (text ("<PARAM id=\"START_ID\" id=\"TYPE_ID\" value=\"1.0\"/>")) },
        { "an attribute next to its base64 form",
          make (text ("<PARAM id=\"START_ID\" value=\"1000.0\" base64:value=\"" +
                      juce::MemoryBlock ("5000", 4).toBase64Encoding() + "\"/>")) },
        { "a root attribute named twice",
          make (text (body).replace ("<Kestrune_1>", "<Kestrune_1 scale_fac_id=\"2.0\" scale_fac_id=\"3.0\">")) },
        { "another root name", make (text (body, "Kestrune_2")) },
        { "a shorter root name", make (text (body, "Kestrune")) },
        { "a longer root name", make (text (body, "Kestrune_10")) },
        { "root PARAM", make (StateChunk::declaration + param ("START_ID", "1000.0")) },
        { "root with a namespace", make (text (body, "k:Kestrune_1")) },
        { "host-side VST3 state", make (text (body, "VST3PluginState")) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        RecordingProcessor processor;
        moveAwayFromDefaults (processor);
        const auto values = valuesOf (processor);
        const auto tree = treeText (processor);
        const auto chunk = StateChunk::of (processor);

        HostNotifications host;
        processor.addListener (&host);
        processor.setStateInformation (c.nullData ? nullptr : c.chunk.getData(),
                                       c.sizeOverride != 0 ? c.sizeOverride : static_cast<int> (c.chunk.getSize()));
        processor.removeListener (&host);

        EXPECT_EQ (valuesOf (processor), values);
        EXPECT_EQ (treeText (processor), tree);
        EXPECT_EQ (static_cast<double> (processor.parameterManager.getStateProperty (scaleId)), 1.5);
        EXPECT_EQ (StateChunk::of (processor), chunk);
        EXPECT_TRUE (host.changed.isEmpty());
        EXPECT_TRUE (processor.handOver().isEmpty());
    }

    // The good chunk itself is accepted, so each case above is ignored for its own flaw.
    RecordingProcessor processor;
    moveAwayFromDefaults (processor);
    StateChunk::restore (processor, good);
    EXPECT_NEAR (processor.parameterManager.getValue (ParameterIds::start), 1000.0f, 0.01f);
    EXPECT_EQ (processor.parameterManager.getValue (ParameterIds::type), 1.0f);
    EXPECT_EQ (static_cast<double> (processor.parameterManager.getStateProperty (scaleId)), 3.0);
}

// The text must be UTF-8 as RFC 3629 has it, up to its first zero byte; other bytes would send
// the framework's string and XML code past the end of its buffers.
TEST (StateChunk, TextIsAcceptedOnlyAsUtf8)
{
    struct Case
    {
        const char* name;
        std::string inAnAttribute; // stands in a root attribute
        std::string afterTheText;  // follows the whole text, within the length
        bool accepted;
    };

    const Case cases[] = {
        { "ASCII", "plain", "", true },
        { "two, three and four bytes", "\xc3\xa9 \xe2\x82\xac \xf0\x9d\x84\x9e", "", true },
        { "the highest code point", "\xf4\x8f\xbf\xbf", "", true },
        { "bytes after a zero are not read", "", std::string ("\0\xff", 2), true },
        { "a lone continuation byte", "\x80", "", false },
        { "an overlong two-byte form", "\xc0\xaf", "", false },
        { "an overlong three-byte form", "\xe0\x80\xaf", "", false },
        { "a surrogate", "\xed\xa0\x80", "", false },
        { "above U+10FFFF", "\xf4\x90\x80\x80", "", false },
        { "a five-byte form", "\xf8\x88\x80\x80\x80", "", false },
        { "a lead byte 0xff", "\xff", "", false },
        { "a sequence cut by a quote", "\xe2\x82", "", false },
        { "a sequence cut by the end", "", "\xe2\x82", false },
    };

    const auto text = StateChunk::text (StateChunk::param ("RESONANCE_ID", "12.0")).toStdString();
    const auto rootNameEnd = text.find ("<Kestrune_1>") + std::string ("<Kestrune_1").size();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        auto bytes = text;
        bytes.insert (rootNameEnd, " note=\"" + c.inAnAttribute + "\"");
        bytes += c.afterTheText;

        // RESONANCE shows whether the chunk was accepted.
        Template01AudioProcessor processor;
        StateChunk::restore (processor, StateChunk::makeFromBytes (bytes));
        EXPECT_EQ (processor.parameterManager.getValue (ParameterIds::resonance) == 12.0f, c.accepted);
    }
}

// The text is parsed by the framework's getXmlFromBinary, whose parser does not compare a closing
// tag's name with the opening tag's: such a text counts as parsed, and the chunk is accepted.
TEST (StateChunk, ClosingTagIsNotComparedWithTheOpeningTag)
{
    Template01AudioProcessor processor;
    StateChunk::restore (
        processor,
        StateChunk::make (
            StateChunk::text (StateChunk::param ("RESONANCE_ID", "12.0")).replace ("</Kestrune_1>", "</Kestrune_2>")));
    EXPECT_EQ (processor.parameterManager.getValue (ParameterIds::resonance), 12.0f);
}

// A character reference must be cut off nowhere and name a character: the parser steps past the
// end of a cut one and puts bytes that are not UTF-8 into its strings for one above U+10FFFF.
TEST (StateChunk, CharacterReferencesMustNameACharacter)
{
    struct Case
    {
        const char* reference;
        bool accepted;
    };

    const Case cases[] = {
        { "&#65;", true },
        { "&#x41;", true },
        { "&#X4a;", true },
        { "&#1114111;", true },
        { "&#x10FFFF;", true },
        { "&#000000000065;", true },
        { "&#1;", true },
        { "&amp;&lt;&gt;&quot;&apos;", true },
        { "&#x110000;", false },
        { "&#xFFFFFFFF;", false },
        { "&#99999999999;", false },
        { "&#0;", false },
        { "&#xD800;", false },
        { "&#x;", false },
        { "&#;", false },
        { "&#1a;", false },
        { "&#x41", false },
        { "&#x000000041;", false },
        { "&#0000000000065;", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reference);
        const auto stateText =
            StateChunk::text (StateChunk::param ("RESONANCE_ID", "12.0"))
                .replace ("<Kestrune_1>", "<Kestrune_1 note=\"" + juce::String (c.reference) + "\">");

        Template01AudioProcessor processor;
        StateChunk::restore (processor, StateChunk::make (stateText));
        EXPECT_EQ (processor.parameterManager.getValue (ParameterIds::resonance) == 12.0f, c.accepted);
    }

    // Cut off by the end of the text.
    Template01AudioProcessor processor;
    StateChunk::restore (processor,
                         StateChunk::make (StateChunk::text (StateChunk::param ("RESONANCE_ID", "12.0")) + "&#x"));
    EXPECT_EQ (processor.parameterManager.getValue (ParameterIds::resonance), 50.0f);
}

// An attribute "base64:x" becomes binary data of the size written before its dot; a size that its
// characters cannot fill (a negative one would make the framework ask for 2^64 - 7 bytes) makes
// the chunk one that is ignored. A value without a dot is no base64 and stays text.
TEST (StateChunk, Base64AttributesMustCarryTheirSize)
{
    struct Case
    {
        const char* value;
        bool accepted;
    };

    const Case cases[] = {
        { "3.YmFy", true },
        { "0.", true },
        { "no dot", true },
        { "4.YmFyZ", true },
        { "-7.3", false },
        { "12.YmFy", false },
        { ".YmFy", false },
        { "+3.YmFy", false },
        { " 3.YmFy", false },
        { "2000000000.A", false },
        { "99999999999.YmFy", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        const auto stateText = StateChunk::text (StateChunk::param ("RESONANCE_ID", "12.0") + "<DATA base64:blob=\"" +
                                                 juce::String (c.value) + "\"/>");

        Template01AudioProcessor processor;
        StateChunk::restore (processor, StateChunk::make (stateText));
        EXPECT_EQ (processor.parameterManager.getValue (ParameterIds::resonance) == 12.0f, c.accepted);
    }

    // What the framework itself writes for binary data is accepted.
    const auto written = juce::MemoryBlock ("some binary data", 16).toBase64Encoding();
    Template01AudioProcessor processor;
    StateChunk::restore (processor,
                         StateChunk::make (StateChunk::text (StateChunk::param ("RESONANCE_ID", "12.0") +
                                                             "<DATA base64:blob=\"" + written + "\"/>")));
    EXPECT_EQ (processor.parameterManager.getValue (ParameterIds::resonance), 12.0f);
}

TEST (StateChunk, DeclarationMayFollowBlanksOrBeLeftOut)
{
    const auto element = "<Kestrune_1>" + StateChunk::param ("RESONANCE_ID", "12.0") + "</Kestrune_1>";

    for (const juce::String& stateText :
         { element, " \r\n\t" + StateChunk::text (StateChunk::param ("RESONANCE_ID", "12.0")) })
    {
        SCOPED_TRACE (stateText);
        Template01AudioProcessor processor;
        StateChunk::restore (processor, StateChunk::make (stateText));
        EXPECT_EQ (processor.parameterManager.getValue (ParameterIds::resonance), 12.0f);
    }
}

TEST (StateChunk, LengthLargerThanTheDataReadsTheTextUpToTheEnd)
{
    const auto stateText = StateChunk::text (StateChunk::param ("RESONANCE_ID", "12.0"));
    const auto length = static_cast<std::int64_t> (stateText.getNumBytesAsUTF8());

    struct Case
    {
        const char* name;
        juce::MemoryBlock chunk;
    };
    const Case cases[] = {
        { "length one more than the text", StateChunk::make (stateText, length + 1) },
        { "length far beyond the data", StateChunk::make (stateText, 0x7FFFFFFF) },
        { "no zero byte, exact length", StateChunk::make (stateText, length, StateChunk::magic, false) },
        { "no zero byte, length beyond the data",
          StateChunk::make (stateText, length + 500, StateChunk::magic, false) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Template01AudioProcessor processor;
        StateChunk::restore (processor, c.chunk);
        EXPECT_EQ (processor.parameterManager.getValue (ParameterIds::resonance), 12.0f);
    }
}

TEST (StateChunk, RootNameInOtherLetterCaseIsAcceptedAndWrittenBackSo)
{
    for (const juce::String root : { "kestrune_1", "KESTRUNE_1", "kEsTrUnE_1" })
    {
        SCOPED_TRACE (root);
        Template01AudioProcessor processor;
        StateChunk::restore (processor,
                             StateChunk::make (StateChunk::text (StateChunk::param ("SLOPE_ID", "3.0"), root)));

        EXPECT_EQ (processor.parameterManager.getValue (ParameterIds::slope), 3.0f);

        EXPECT_EQ (processor.parameterManager.getValueTreeState().state.getType().toString(), root);
        const auto xml = juce::parseXML (StateChunk::textOf (StateChunk::of (processor)));
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), root);
        EXPECT_EQ (processor.stateType, juce::String ("Kestrune_1"));

        // The chunk written back is accepted again.
        Template01AudioProcessor second;
        StateChunk::restore (second, StateChunk::of (processor));
        EXPECT_EQ (second.parameterManager.getValue (ParameterIds::slope), 3.0f);
    }
}

TEST (StateChunk, OnlyTheParametersTheChunkNamesChange)
{
    RecordingProcessor processor;
    moveAwayFromDefaults (processor);
    auto expected = valuesOf (processor);

    // Two named parameters, a child that names no parameter, a child without "id", and a root
    // property of no meaning to the plug-in.
    const auto body = StateChunk::param ("RELEASE_ID", "10.0") + "<PARAM id=\"NO_SUCH_ID\" value=\"1.0\"/>" +
                      "<OTHER value=\"2.0\"/>" + StateChunk::param ("TYPE_ID", "1.0");
    const auto stateText =
        StateChunk::text (body).replace ("<Kestrune_1>", "<Kestrune_1 foreign=\"kept\" scale_fac_id=\"2.0\">");

    HostNotifications host;
    processor.addListener (&host);
    StateChunk::restore (processor, StateChunk::make (stateText));
    processor.removeListener (&host);

    expected[4] = 10.0f; // RELEASE_ID
    expected[10] = 1.0f; // TYPE_ID
    EXPECT_EQ (valuesOf (processor), expected);
    EXPECT_EQ (host.changed.size(), 2);
    EXPECT_EQ (processor.handOver(), juce::StringArray ({ "RELEASE_ID", "TYPE_ID" }));

    // The tree is the chunk's, with a PARAM appended for each parameter it did not name; the
    // foreign children and the root's properties stay.
    const auto tree = processor.parameterManager.getValueTreeState().state;
    EXPECT_EQ (tree.getNumChildren(), 4 + numParameters - 2);
    EXPECT_EQ (tree.getChild (1).getProperty ("id").toString(), juce::String ("NO_SUCH_ID"));
    EXPECT_EQ (tree.getChild (2).getType().toString(), juce::String ("OTHER"));
    EXPECT_EQ (tree.getProperty ("foreign").toString(), juce::String ("kept"));
    EXPECT_EQ (static_cast<double> (processor.parameterManager.getStateProperty (scaleId)), 2.0);

    for (const auto& id : tableIds())
        EXPECT_TRUE (tree.getChildWithProperty ("id", id).isValid()) << id;
}

TEST (StateChunk, ParamWithoutValueResetsItsParameterToTheDefault)
{
    RecordingProcessor processor;
    moveAwayFromDefaults (processor);
    ASSERT_NE (processor.parameterManager.getValue (ParameterIds::resonance), 50.0f);
    ASSERT_NE (processor.parameterManager.getValue (ParameterIds::start), 160.0f);

    StateChunk::restore (processor,
                         StateChunk::make (StateChunk::text ("<PARAM id=\"RESONANCE_ID\"/><PARAM id=\"START_ID\"/>")));

    EXPECT_EQ (processor.parameterManager.getValue (ParameterIds::resonance), 50.0f);
    EXPECT_NEAR (processor.parameterManager.getValue (ParameterIds::start), 160.0f, 0.001f);
    EXPECT_EQ (processor.handOver(), juce::StringArray ({ "RESONANCE_ID", "START_ID" }));
}

TEST (StateChunk, RestoredValueEqualToTheCurrentOneQueuesNothing)
{
    RecordingProcessor processor;
    moveAwayFromDefaults (processor);
    const auto chunk = StateChunk::of (processor);

    HostNotifications host;
    processor.addListener (&host);
    StateChunk::restore (processor, chunk);
    StateChunk::restore (processor,
                         StateChunk::make (StateChunk::text (StateChunk::param ("RESONANCE_ID", "70") +
                                                             StateChunk::param ("ATTACK_ID", "0"))));
    processor.removeListener (&host);

    EXPECT_TRUE (host.changed.isEmpty());
    EXPECT_TRUE (processor.handOver().isEmpty());

    // One value that differs is the only one queued.
    StateChunk::restore (processor,
                         StateChunk::make (StateChunk::text (StateChunk::param ("RESONANCE_ID", "70") +
                                                             StateChunk::param ("ATTACK_ID", "25"))));
    EXPECT_EQ (processor.handOver(), juce::StringArray ({ "ATTACK_ID" }));
}

TEST (StateChunk, RestoredValuesTravelTheParameterRoadToTheEngine)
{
    RecordingProcessor processor;
    ProcessorDriver driver (processor);
    driver.prepare();
    driver.runSilentBlock();
    ASSERT_TRUE (processor.handOver().isEmpty());

    HostNotifications host;
    processor.addListener (&host);
    StateChunk::restore (processor,
                         StateChunk::make (StateChunk::text (
                             StateChunk::param ("SLOPE_ID", "3.0") + StateChunk::param ("INPUT_ID", "-6.0") +
                             StateChunk::param ("START_ID", "1000.0") + StateChunk::param ("TYPE_ID", "1.0"))));
    processor.removeListener (&host);
    EXPECT_EQ (host.changed.size(), 4);

    // Nothing reaches the engine before the next block.
    EXPECT_EQ (processor.engine.getSlope(), 0);
    EXPECT_EQ (processor.engine.getStart(), 160.0);

    processor.handedOver.clear();
    driver.runSilentBlock();

    // Queued in the order of the chunk's children, handed over by the next block.
    EXPECT_EQ (processor.handedOver, juce::StringArray ({ "SLOPE_ID", "INPUT_ID", "START_ID", "TYPE_ID" }));
    EXPECT_EQ (processor.engine.getSlope(), 3);
    EXPECT_NEAR (processor.getInputGain().getTargetGain(), 0.501187, 0.000001);
    EXPECT_EQ (processor.engine.getStart(), static_cast<double> (driver.value (ParameterIds::start)));
    EXPECT_NEAR (processor.engine.getStart(), 1000.0, 0.01);
    EXPECT_EQ (processor.engine.getType(), 1);
}

TEST (StateChunk, ValuesOutsideTheRangeOrNotANumberAreSnappedToTheRange)
{
    struct Case
    {
        const juce::String& id;
        const char* text;
        float expected;
    };

    const Case cases[] = {
        { ParameterIds::start, "nan", 20.0f },      { ParameterIds::end, "-nan", 20.0f },
        { ParameterIds::resonance, "nan", 0.0f },   { ParameterIds::input, "NaN", 0.0f },
        { ParameterIds::start, "-5", 20.0f },       { ParameterIds::end, "-1e39", 20.0f },
        { ParameterIds::end, "0", 20.0f },          { ParameterIds::start, "1e39", 20000.0f },
        { ParameterIds::start, "30000", 20000.0f }, { ParameterIds::bias, "-250", -100.0f },
        { ParameterIds::slope, "7", 3.0f },         { ParameterIds::output, "abc", 0.0f },
        { ParameterIds::attack, "inf", 100.0f },    { ParameterIds::input, "-inf", -48.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id + " " + c.text);
        RecordingProcessor processor;
        moveAwayFromDefaults (processor);

        StateChunk::restore (processor, StateChunk::make (StateChunk::text (StateChunk::param (c.id, c.text))));

        const float value = processor.parameterManager.getValue (c.id);
        EXPECT_FALSE (std::isnan (value));
        EXPECT_NEAR (value, c.expected, 0.01f);
        const float normalised = processor.parameterManager.getParameter (c.id)->getValue();
        EXPECT_GE (normalised, 0.0f);
        EXPECT_LE (normalised, 1.0f);

        // The engine gets a number too.
        ProcessorDriver (processor).runSilentBlock();
        EXPECT_EQ (processor.getParameterValue (c.id), value);
    }
}
