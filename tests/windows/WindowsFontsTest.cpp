#include "BinaryData.h"
#include "OrvaneResourceLoading.h"
#include "WindowsHeaders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// The embedded fonts as Windows draws them. JUCE hands a typeface from memory to GDI, which
// files it under the font's full name, and JUCE asks GDI for a font of that name with no style;
// GDI must then draw with our embedded file, not with a substitute it would pick silently: the
// file it selects is compared byte for byte.

namespace
{
struct Cut
{
    const char* data;
    int size;
    const char* fullName;
};

const Cut cuts[] = {
    { BinaryData::small_ttf, BinaryData::small_ttfSize, "Open Sans Semibold" },
    { BinaryData::book_ttf, BinaryData::book_ttfSize, "Open Sans" },
    { BinaryData::light_ttf, BinaryData::light_ttfSize, "Open Sans Light" },
};

/** The bytes of the font file that GDI selects for a face name, as JUCE asks for it. */
std::vector<char> fileGdiSelects (const juce::String& faceName)
{
    LOGFONTW request {};
    request.lfHeight = -256;
    request.lfWeight = FW_NORMAL;
    request.lfCharSet = DEFAULT_CHARSET;
    request.lfOutPrecision = OUT_OUTLINE_PRECIS;
    request.lfQuality = PROOF_QUALITY;
    faceName.copyToUTF16 (request.lfFaceName, sizeof (request.lfFaceName));

    std::vector<char> bytes;
    HDC dc = CreateCompatibleDC (nullptr);
    HFONT font = CreateFontIndirectW (&request);
    HGDIOBJ previous = SelectObject (dc, font);

    // Table 0 is the whole file.
    const DWORD size = GetFontData (dc, 0, 0, nullptr, 0);
    if (size != GDI_ERROR && size > 0)
    {
        bytes.resize (size);
        if (GetFontData (dc, 0, 0, bytes.data(), size) != size)
            bytes.clear();
    }

    SelectObject (dc, previous);
    DeleteObject (font);
    DeleteDC (dc);
    return bytes;
}
} // namespace

TEST (WindowsFonts, GdiDrawsEachCutFromItsEmbeddedFile)
{
    for (const auto& cut : cuts)
    {
        SCOPED_TRACE (cut.fullName);
        const auto font = orvane::createFont (cut.data, cut.size);
        const auto typeface = font.getTypefacePtr();
        ASSERT_NE (typeface, nullptr);

        // Where Linux's FreeType gives the family "Open Sans" and the style, GDI gives the full name only.
        EXPECT_EQ (typeface->getName(), cut.fullName);
        EXPECT_EQ (typeface->getStyle(), "");

        const auto selected = fileGdiSelects (typeface->getName());
        ASSERT_EQ (selected.size(), static_cast<size_t> (cut.size));
        EXPECT_EQ (std::memcmp (selected.data(), cut.data, selected.size()), 0);
    }
}
