#pragma once

#include "ParameterTable.h"
#include "Template01AudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <cstring>
#include <string>

/** Hand-made state chunks, byte by byte, without the framework's copyXmlToBinary: the magic
    "VC2!", a 32-bit little-endian length, the text, and (unless left off) a zero byte. */
namespace StateChunk
{
constexpr std::uint32_t magic = 0x21324356; // "VC2!" read as a little-endian 32-bit value

inline const char* const declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";

/** A chunk with the given bytes as its text; the length field is their count unless given. */
inline juce::MemoryBlock makeFromBytes (const std::string& bytes,
                                        std::int64_t lengthField = -1,
                                        std::uint32_t magicField = magic,
                                        bool trailingZero = true)
{
    const auto length =
        static_cast<std::uint32_t> (lengthField < 0 ? static_cast<std::int64_t> (bytes.size()) : lengthField);

    juce::MemoryBlock chunk;
    const auto appendLittleEndian = [&chunk] (std::uint32_t value)
    {
        for (int byte = 0; byte < 4; ++byte)
        {
            const auto b = static_cast<char> ((value >> (8 * byte)) & 0xffu);
            chunk.append (&b, 1);
        }
    };

    appendLittleEndian (magicField);
    appendLittleEndian (length);
    chunk.append (bytes.data(), bytes.size());
    if (trailingZero)
        chunk.append ("", 1);
    return chunk;
}

/** A chunk with the given text in UTF-8; the length field is the text's size unless given. */
inline juce::MemoryBlock make (const juce::String& text,
                               std::int64_t lengthField = -1,
                               std::uint32_t magicField = magic,
                               bool trailingZero = true)
{
    return makeFromBytes (text.toStdString(), lengthField, magicField, trailingZero);
}

/** The text of a "PARAM" element. */
inline juce::String param (const juce::String& id, const juce::String& value)
{
    return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
}

/** A whole state text: the declaration, then the root element around the body. */
inline juce::String text (const juce::String& body, const juce::String& root = "Kestrune_1")
{
    return juce::String (declaration) + "<" + root + ">" + body + "</" + root + ">";
}

/** The little-endian 32-bit value at a byte offset. */
inline std::uint32_t readUint32 (const juce::MemoryBlock& chunk, size_t offset)
{
    std::uint32_t value = 0;
    for (size_t byte = 0; byte < 4; ++byte)
        value |= static_cast<std::uint32_t> (static_cast<unsigned char> (chunk[offset + byte])) << (8 * byte);
    return value;
}

/** The processor's chunk as a host would get it. */
inline juce::MemoryBlock of (Template01AudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

/** The text part of a chunk, by its length field. */
inline juce::String textOf (const juce::MemoryBlock& chunk)
{
    if (chunk.getSize() < 9)
        return {};
    const auto length = static_cast<size_t> (readUint32 (chunk, 4));
    return juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8,
                                   static_cast<int> (juce::jmin (length, chunk.getSize() - 8)));
}

inline void restore (Template01AudioProcessor& processor, const juce::MemoryBlock& chunk)
{
    processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
}
} // namespace StateChunk
