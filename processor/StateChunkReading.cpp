#include "StateChunkReading.h"

#include "ParameterTable.h"

#include <cmath>
#include <set>
#include <vector>

namespace
{
const juce::Identifier paramType ("PARAM");
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

/** Whether the bytes up to the first zero, or all of them, are UTF-8 as RFC 3629 has it: no
    overlong form, no surrogate, nothing above U+10FFFF, every sequence complete. */
bool isUtf8 (const char* text, int size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text);

    for (int i = 0; i < size && bytes[i] != 0;)
    {
        const unsigned int lead = bytes[i];
        int extra = 0;
        unsigned int secondLow = 0x80, secondHigh = 0xbf;

        if (lead < 0x80)
            extra = 0;
        else if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            extra = 2;
            secondLow = lead == 0xe0 ? 0xa0 : 0x80;  // no overlong form
            secondHigh = lead == 0xed ? 0x9f : 0xbf; // no surrogate
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            extra = 3;
            secondLow = lead == 0xf0 ? 0x90 : 0x80;  // no overlong form
            secondHigh = lead == 0xf4 ? 0x8f : 0xbf; // nothing above U+10FFFF
        }
        else
            return false;

        if (i + extra >= size)
            return false;

        for (int k = 1; k <= extra; ++k)
        {
            const unsigned int next = bytes[i + k];
            const unsigned int low = k == 1 ? secondLow : 0x80;
            const unsigned int high = k == 1 ? secondHigh : 0xbf;

            if (next < low || next > high)
                return false;
        }

        i += extra + 1;
    }

    return true;
}

/** Whether a text holds a processing instruction ("<?") anywhere but at its start, after blanks,
    where the XML declaration stands. */
bool holdsLaterProcessingInstruction (const char* text, int size)
{
    int start = 0;
    while (start < size && (text[start] == ' ' || text[start] == '\t' || text[start] == '\r' || text[start] == '\n'))
        ++start;

    for (int i = start + 1; i + 1 < size && text[i] != 0; ++i)
        if (text[i] == '<' && text[i + 1] == '?')
            return true;

    return false;
}

/** The value of a hexadecimal or decimal digit, or -1. */
int digitValue (char c, bool hexadecimal)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hexadecimal && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hexadecimal && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/** Whether the character reference that starts at "&#" is one the parser reads safely: digits
    (hexadecimal after an "x"), no more than it reads, then ";", for a code point of U+0001 to
    U+10FFFF that is no surrogate. */
bool isGoodCharacterReference (const char* text, int size, int start)
{
    int i = start + 2;
    const bool hexadecimal = i < size && (text[i] == 'x' || text[i] == 'X');
    if (hexadecimal)
        ++i;

    const int maxDigits = hexadecimal ? 8 : 12;
    long codePoint = 0;
    int digits = 0;

    for (; i < size; ++i, ++digits)
    {
        const int digit = digitValue (text[i], hexadecimal);
        if (digit < 0)
            break;

        codePoint = codePoint * (hexadecimal ? 16 : 10) + digit;
        if (codePoint > 0x10ffff || digits >= maxDigits)
            return false;
    }

    const bool terminated = i < size && text[i] == ';';
    const bool surrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;
    return terminated && digits > 0 && codePoint > 0 && !surrogate;
}

/** Whether a text holds a character reference ("&#") that is not a good one. */
bool holdsBadCharacterReference (const char* text, int size)
{
    for (int i = 0; i + 1 < size && text[i] != 0; ++i)
        if (text[i] == '&' && text[i + 1] == '#' && !isGoodCharacterReference (text, size, i))
            return true;

    return false;
}

/** Whether an attribute value that ValueTree::fromXml decodes as base64 ("<size>.<characters>",
    JUCE's own form) gives a size of plain digits that its characters can fill. A value without
    a dot is not decoded and stays text. */
bool isGoodBase64Value (const juce::String& value)
{
    const int dot = value.indexOfChar ('.');

    if (dot < 0)
        return true;

    const auto size = value.substring (0, dot);
    const auto bytesTheCharactersCarry = static_cast<juce::int64> (value.length() - dot - 1) * 6 / 8 + 1;

    return size.isNotEmpty() && size.length() <= 10 && size.containsOnly ("0123456789") &&
           size.getLargeIntValue() <= bytesTheCharactersCarry;
}

/** Whether one element has an attribute "base64:..." whose value is not a good base64 value. */
bool holdsBadBase64AttributeIn (const juce::XmlElement& element)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (element.getAttributeName (i).startsWith ("base64:") && !isGoodBase64Value (element.getAttributeValue (i)))
            return true;

    return false;
}

/** Whether one node of a value tree holds two properties of one name. */
bool repeatsAPropertyOf (const juce::ValueTree& node)
{
    std::set<juce::Identifier> names;
    const int count = node.getNumProperties();

    for (int i = 0; i < count; ++i)
        if (!names.insert (node.getPropertyName (i)).second)
            return true;

    return false;
}
} // namespace

namespace StateChunkReading
{
// The text is the one getXmlFromBinary parses: at most the length field's count of the bytes
// after the header. On bytes that are not UTF-8 the framework's strings and its XML parser read
// and write past the end of their buffers (its own CharPointer_UTF8::isValidString lets some of
// them through, such as five-byte forms). A character reference cut off at the end of the text
// ("&#x") makes the parser step past the end, and one above U+10FFFF ("&#xFFFFFFFF;") puts
// bytes that are not UTF-8 into its strings. On a processing instruction inside an element
// followed by text, as in <a><?x?>b</a>, the parser never returns. The plug-in writes none of
// these, so such a chunk is ignored like one that does not parse.
bool holdsTextTheParserCannotTake (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 8)
        return false;

    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (length <= 0)
        return false;

    const auto* text = static_cast<const char*> (data) + 8;
    const auto size = juce::jmin (sizeInBytes - 8, length);
    return !isUtf8 (text, size) || holdsLaterProcessingInstruction (text, size) ||
           holdsBadCharacterReference (text, size);
}

// ValueTree::fromXml decodes an attribute "base64:x" into binary data of the size that the value
// gives before its dot, and trusts that size: "-7.3" asks for 2^64 - 7 bytes and throws
// std::bad_alloc out of the host's call. The plug-in writes no such attribute.
bool holdsBadBase64Attribute (const juce::XmlElement& root)
{
    std::vector<const juce::XmlElement*> pending { &root };

    while (!pending.empty())
    {
        const auto* element = pending.back();
        pending.pop_back();

        if (holdsBadBase64AttributeIn (*element))
            return true;

        for (const auto* child : element->getChildIterator())
            pending.push_back (child);
    }

    return false;
}

// The framework's parser keeps an attribute that an element names twice, and ValueTree::fromXml
// keeps both as properties of one name, as it does for an attribute "x" next to "base64:x".
// Such a tree reads the first and writes only the last back into XML, so a "PARAM" could name
// one parameter in the tree and another in the next chunk saved. XML allows no repeated
// attribute, so such a chunk is ignored like one that does not parse.
bool repeatsAProperty (const juce::ValueTree& root)
{
    std::vector<juce::ValueTree> pending { root };

    while (!pending.empty())
    {
        const auto node = pending.back();
        pending.pop_back();

        if (repeatsAPropertyOf (node))
            return true;

        for (const auto& child : node)
            pending.push_back (child);
    }

    return false;
}

// The framework snaps a restored value to its parameter's range through the range's
// normalisation. That gives no number (NaN) for a text that reads as "nan", and, through the
// logarithmic frequency mapping, for a frequency below 0 Hz; the parameter would then hold NaN.
// So every restored value that is not a number or lies outside its range is snapped here
// first: a "nan" counts as a text that is not a number (0), and the value is limited to the
// range. For any other value outside the range this is what the framework's snapping gives
// too, since every mapping of the table is monotonic. Values inside the range are left alone.
void snapRestoredValues (juce::ValueTree& tree, const ParameterManager& parameters)
{
    for (auto child : tree)
    {
        const auto* parameter = parameters.getParameter (child.getProperty (idProperty).toString());

        if (parameter == nullptr || !child.hasProperty (valueProperty))
            continue;

        const auto& range = parameter->getNormalisableRange();
        const auto plain = static_cast<float> (child.getProperty (valueProperty));

        if (plain >= range.start && plain <= range.end)
            continue;

        const float number = std::isnan (plain) ? 0.0f : plain;
        child.setProperty (valueProperty, static_cast<double> (juce::jlimit (range.start, range.end, number)), nullptr);
    }
}

// A parameter that no child of the restored tree names keeps its current value. The framework
// (JUCE 7.0.5) would append a "PARAM" child for it without "value" and so reset it to its
// default; here that child is appended beforehand, carrying the current value, in the same
// place and in the same form as the framework's write-back then gives it: after the chunk's
// children, in ascending order of ID, with the properties "id" and "value".
void keepTheValuesTheTreeDoesNotName (juce::ValueTree& tree, const ParameterManager& parameters)
{
    juce::StringArray unnamed;
    for (const auto& row : parameterTable())
        unnamed.add (row.id);

    for (const auto& child : tree)
        unnamed.removeString (child.getProperty (idProperty).toString());

    unnamed.sort (false);

    for (const auto& id : unnamed)
    {
        juce::ValueTree child (paramType);
        child.setProperty (idProperty, id, nullptr);
        child.setProperty (valueProperty, static_cast<double> (parameters.getValue (id)), nullptr);
        tree.appendChild (child, nullptr);
    }
}
} // namespace StateChunkReading
