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

/** Whether one element names an attribute twice. */
bool repeatsAnAttributeOf (const juce::XmlElement& element)
{
    std::set<juce::String> names;
    const int count = element.getNumAttributes();

    for (int i = 0; i < count; ++i)
        if (!names.insert (element.getAttributeName (i)).second)
            return true;

    return false;
}
} // namespace

namespace StateChunkReading
{
// The text is the one getXmlFromBinary parses: at most the length field's count of the bytes
// after the header. On bytes that are not UTF-8 the framework's XML parser reads past the end of
// the data; on a processing instruction inside an element followed by text, as in <a><?x?>b</a>,
// it never returns. The plug-in never writes either, so such a chunk is ignored like one that
// does not parse.
bool holdsTextTheParserCannotTake (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 8)
        return false;

    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (length <= 0)
        return false;

    const auto* text = static_cast<const char*> (data) + 8;
    const auto size = juce::jmin (sizeInBytes - 8, length);
    return !juce::CharPointer_UTF8::isValidString (text, size) || holdsLaterProcessingInstruction (text, size);
}

// The framework's parser keeps a repeated attribute. The value tree made from it would hold both,
// read the first and write only the last back into XML, so a "PARAM" could name one parameter
// in the tree and another in the next chunk saved.
bool repeatsAnAttribute (const juce::XmlElement& root)
{
    std::vector<const juce::XmlElement*> pending { &root };

    while (!pending.empty())
    {
        const auto* element = pending.back();
        pending.pop_back();

        if (repeatsAnAttributeOf (*element))
            return true;

        for (const auto* child : element->getChildIterator())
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
