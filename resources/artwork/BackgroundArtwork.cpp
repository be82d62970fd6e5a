#include "BackgroundArtwork.h"

#include "Texture.h"

namespace artwork
{
namespace
{
    // The picture is drawn at 435/872 of its size and centred in the 420-unit-wide design
    // area, so a design unit is 872/435 pixels and the picture's left edge lies at about 0.48.
    constexpr double unitScale = static_cast<double> (pictureHeight) / 435.0;
    const double leftEdge = (420.0 - static_cast<double> (pictureWidth) / unitScale) / 2.0;

    float toX (double units)
    {
        return static_cast<float> ((units - leftEdge) * unitScale);
    }
    float toY (double units)
    {
        return static_cast<float> (units * unitScale);
    }
    float toLength (double units)
    {
        return static_cast<float> (units * unitScale);
    }
    int columnAt (double units)
    {
        return juce::roundToInt (toX (units));
    }
    int rowAt (double units)
    {
        return juce::roundToInt (toY (units));
    }

    // The bands, top to bottom, on whole pixel rows (design units in the comments).
    const int headerBottom = rowAt (44.0);   // header with the maker's mark and the name
    const int stripBottom = rowAt (65.0);    // navy strip: START, LOCK, END
    const int displayBottom = rowAt (228.0); // grey display panel with the decibel scale
    const int cellsBottom = rowAt (257.0);   // four cells: SIDE CHAIN, TYPE, SLOPE, FLIP
    const int panelBottom = rowAt (408.0);   // ochre panel behind the six value bars
                                             // orange footer: the preset bar

    // The screen behind the spectrum (10, 72, 383, 150) and the curve (9, 72, 386, 150).
    const juce::Rectangle<int> screen {
        columnAt (9.0), rowAt (72.0), columnAt (395.0) - columnAt (9.0), rowAt (222.0) - rowAt (72.0)
    };

    namespace palette
    {
        const juce::Colour navy { 0xFF0F0C44 };
        const juce::Colour ink { 0xFF0F0C44 };
        const juce::Colour accent { 0xFFE8871E };
    } // namespace palette

    juce::Rectangle<int> band (int top, int bottom)
    {
        return { 0, top, pictureWidth, bottom - top };
    }

    void fillVertical (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour top, juce::Colour bottom)
    {
        g.setGradientFill (juce::ColourGradient::vertical (
            top, static_cast<float> (area.getY()), bottom, static_cast<float> (area.getBottom())));
        g.fillRect (area);
    }

    void fillRow (juce::Graphics& g, int y, juce::Colour colour, int x = 0, int width = pictureWidth)
    {
        g.setColour (colour);
        g.fillRect (x, y, width, 1);
    }

    // A line of text whose horizontal placement is given by the justification's x flags at x and
    // whose baseline lies at y; all in pixels.
    void drawText (juce::Graphics& g,
                   const juce::String& text,
                   const juce::Font& font,
                   juce::Colour colour,
                   float x,
                   float baseline,
                   juce::Justification justification)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, baseline);
        const float width = glyphs.getBoundingBox (0, -1, true).getRight();

        if (justification.testFlags (juce::Justification::horizontallyCentred))
            x -= width / 2.0f;
        else if (justification.testFlags (juce::Justification::right))
            x -= width;

        glyphs.moveRangeOfGlyphs (0, -1, x, 0.0f);
        g.setColour (colour);
        glyphs.draw (g);
    }

    // The height of the ink of a capital above the baseline.
    float capHeight (const juce::Font& font)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, "H", 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        return -outline.getBounds().getY();
    }

    // Lettering is sized by the height of its capitals: a font's height spans its ascent and
    // descent, whose share of the em differs from one typeface to the next.
    juce::Font fontOf (const juce::Typeface::Ptr& typeface, double capHeightUnits, float kerning = 0.0f)
    {
        constexpr float referenceHeight = 100.0f;
        const auto reference = juce::Font (typeface).withHeight (referenceHeight);
        const float height = referenceHeight * toLength (capHeightUnits) / capHeight (reference);
        return juce::Font (typeface).withHeight (height).withExtraKerningFactor (kerning);
    }

    //==============================================================================
    void drawBackgrounds (juce::Graphics& g)
    {
        fillVertical (g, band (0, headerBottom), juce::Colour (0xFFF4F2ED), juce::Colour (0xFFE3E0D9));
        fillVertical (g, band (headerBottom, stripBottom), juce::Colour (0xFF18154F), juce::Colour (0xFF0F0C40));
        fillVertical (g, band (stripBottom, displayBottom), juce::Colour (0xFFD5D6D9), juce::Colour (0xFFC9CACE));
        fillVertical (g, band (displayBottom, cellsBottom), juce::Colour (0xFF18154F), juce::Colour (0xFF0F0C40));
        fillVertical (g, band (cellsBottom, panelBottom), juce::Colour (0xFFDDA847), juce::Colour (0xFFCA9239));
        fillVertical (g, band (panelBottom, pictureHeight), juce::Colour (0xFFF39734), juce::Colour (0xFFE17D22));

        // The four cells, navy and violet in turn, each a little lighter at its top.
        const int cellEdges[] = { 0, columnAt (105.0), columnAt (210.0), columnAt (312.0), pictureWidth };
        for (int cell = 0; cell < 4; ++cell)
        {
            const juce::Rectangle<int> area (
                cellEdges[cell], displayBottom, cellEdges[cell + 1] - cellEdges[cell], cellsBottom - displayBottom);
            if (cell % 2 == 0)
                fillVertical (g, area, juce::Colour (0xFF1A1752), juce::Colour (0xFF110E43));
            else
                fillVertical (g, area, juce::Colour (0xFF322A6E), juce::Colour (0xFF271F5C));
        }
    }

    void addTextures (juce::Image& picture)
    {
        addGrain (picture, band (0, headerBottom), { 1.6f, 0.8f, 1.2f }, 11);
        addGrain (picture, band (headerBottom, stripBottom), { 1.2f, 0.6f, 0.8f }, 12);
        addGrain (picture, band (stripBottom, displayBottom), { 1.2f, 0.5f, 1.0f }, 13);
        addGrain (picture, band (displayBottom, cellsBottom), { 1.2f, 0.6f, 0.8f }, 14);
        addGrain (picture, band (cellsBottom, panelBottom), { 3.6f, 3.2f, 1.6f }, 15);
        addGrain (picture, band (panelBottom, pictureHeight), { 2.0f, 1.2f, 2.0f }, 16);
    }

    //==============================================================================
    void drawBandEdges (juce::Graphics& g)
    {
        fillRow (g, 0, juce::Colours::white.withAlpha (0.7f));
        fillRow (g, headerBottom - 1, juce::Colour (0xFFB8B3A9));

        fillRow (g, headerBottom, juce::Colour (0xFF07061F));
        fillRow (g, headerBottom + 1, juce::Colour (0xFF2D2974).withAlpha (0.8f));
        fillRow (g, stripBottom - 1, juce::Colour (0xFF07061F));

        fillRow (g, stripBottom, juce::Colours::white.withAlpha (0.45f));
        fillRow (g, displayBottom - 1, juce::Colour (0xFFA4A6AB));

        fillRow (g, displayBottom, juce::Colour (0xFF07061F));
        fillRow (g, displayBottom + 1, juce::Colours::white.withAlpha (0.10f));
        fillRow (g, cellsBottom - 1, juce::Colour (0xFF07061F));

        // The cells' joints: a dark line and a faint light one.
        for (const double edge : { 105.0, 210.0, 312.0 })
        {
            const int x = columnAt (edge);
            g.setColour (juce::Colour (0xFF07061F));
            g.fillRect (x - 1, displayBottom + 1, 1, cellsBottom - displayBottom - 2);
            g.setColour (juce::Colours::white.withAlpha (0.08f));
            g.fillRect (x, displayBottom + 1, 1, cellsBottom - displayBottom - 2);
        }

        // A soft shadow that the cells cast on the ochre panel.
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.22f),
                                                           static_cast<float> (cellsBottom),
                                                           juce::Colours::transparentBlack,
                                                           static_cast<float> (cellsBottom + 10)));
        g.fillRect (0, cellsBottom, pictureWidth, 10);

        fillRow (g, panelBottom - 1, juce::Colour (0xFF8E5F1E).withAlpha (0.7f));
        fillRow (g, panelBottom, juce::Colours::white.withAlpha (0.35f));
        fillRow (g, pictureHeight - 1, juce::Colour (0xFFA9561A).withAlpha (0.6f));
    }

    //==============================================================================
    void drawMakerMark (juce::Graphics& g, const Typefaces& typefaces)
    {
        // A ring holding a resonant low-pass response: Orvane Audio's mark.
        const juce::Point<float> centre (toX (24.0), toY (22.0));
        const float radius = toLength (10.0);

        g.setColour (palette::navy);
        g.drawEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre), toLength (1.5));

        juce::Path response;
        const auto at = [&centre] (double x, double y)
        { return centre + juce::Point<float> (toLength (x), toLength (y)); };
        response.startNewSubPath (at (-7.0, 2.2));
        response.cubicTo (at (-2.5, 2.2), at (-0.2, 2.0), at (1.2, -1.6));
        response.cubicTo (at (2.2, -4.6), at (3.4, -4.6), at (4.2, -1.0));
        response.cubicTo (at (4.9, 2.0), at (5.6, 4.4), at (6.4, 5.8));

        g.setColour (palette::accent);
        g.strokePath (
            response,
            juce::PathStrokeType (toLength (1.5), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        const auto nameFont = fontOf (typefaces.small, 7.5, 0.117f);
        const auto companyFont = fontOf (typefaces.book, 4.95, 0.365f);
        const float left = toX (39.0);
        drawText (g, "ORVANE", nameFont, palette::ink, left, toY (22.6), juce::Justification::left);
        drawText (g,
                  "AUDIO",
                  companyFont,
                  palette::ink.withAlpha (0.78f),
                  left + toLength (0.4),
                  toY (31.2),
                  juce::Justification::left);
    }

    void drawProductName (juce::Graphics& g, const Typefaces& typefaces)
    {
        const auto font = fontOf (typefaces.light, 19.1, 0.04f);
        const float baseline = toY (22.0) + capHeight (font) / 2.0f;
        drawText (g, "Kestrune", font, palette::ink, toX (210.0), baseline, juce::Justification::horizontallyCentred);
    }

    //==============================================================================
    void drawScreen (juce::Graphics& g)
    {
        // A recessed screen: a dark rim, the face, and a shadow under its top edge.
        g.setColour (juce::Colour (0xFF9C9EA4));
        g.fillRect (screen.expanded (1));
        fillVertical (g, screen, juce::Colour (0xFFE6E7EA), juce::Colour (0xFFDDDEE1));
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.10f),
                                                           static_cast<float> (screen.getY()),
                                                           juce::Colours::transparentBlack,
                                                           static_cast<float> (screen.getY() + 8)));
        g.fillRect (screen.withHeight (8));
        g.setColour (juce::Colours::white.withAlpha (0.55f));
        g.fillRect (screen.getX() - 1, screen.getBottom() + 1, screen.getWidth() + 2, 1);

        // Frequency lines over the spectrum's axis (20 Hz at x 10, 20 kHz at x 393) and level
        // lines at the curve's +24, 0 and -24 dB (y 109.5, 147 and 184.5).
        const auto frequencyColumn = [] (double hz)
        { return columnAt (10.0 + 383.0 * std::log (hz / 20.0) / std::log (1000.0)); };

        for (const double hz : { 50.0, 200.0, 500.0, 2000.0, 5000.0 })
        {
            g.setColour (juce::Colours::black.withAlpha (0.045f));
            g.fillRect (frequencyColumn (hz), screen.getY(), 1, screen.getHeight());
        }

        for (const double hz : { 100.0, 1000.0, 10000.0 })
        {
            g.setColour (juce::Colours::black.withAlpha (0.085f));
            g.fillRect (frequencyColumn (hz), screen.getY(), 1, screen.getHeight());
        }

        for (const double level : { 109.5, 184.5 })
        {
            g.setColour (juce::Colours::black.withAlpha (0.07f));
            g.fillRect (screen.getX(), rowAt (level), screen.getWidth(), 1);
        }

        g.setColour (juce::Colours::black.withAlpha (0.13f));
        g.fillRect (screen.getX(), rowAt (147.0), screen.getWidth(), 1);
    }

    void drawDecibelScale (juce::Graphics& g, const Typefaces& typefaces)
    {
        // "48 db" at the curve's top edge, "0" at its middle and "-48 db" at its bottom edge,
        // right-aligned in the panel's margin beside the screen.
        const auto numberFont = fontOf (typefaces.small, 5.45, 0.015f);
        const auto unitFont = fontOf (typefaces.book, 4.0, 0.03f);
        const juce::Colour ink (0xFF494B55);
        const float right = toX (417.4);
        const float numberCap = capHeight (numberFont);
        const float unitGap = toLength (0.9);

        juce::GlyphArrangement unit;
        unit.addLineOfText (unitFont, "db", 0.0f, 0.0f);
        const float unitWidth = unit.getBoundingBox (0, -1, true).getWidth();

        struct Mark
        {
            double y;
            const char* number;
            bool withUnit;
        };

        for (const Mark mark : { Mark { 72.0, "48", true }, Mark { 147.0, "0", false }, Mark { 222.0, "-48", true } })
        {
            const float baseline = toY (mark.y) + numberCap / 2.0f;

            if (mark.withUnit)
                drawText (g, "db", unitFont, ink.withAlpha (0.78f), right, baseline, juce::Justification::right);

            const float numberRight = mark.withUnit ? right - unitWidth - unitGap : right;
            drawText (g, mark.number, numberFont, ink, numberRight, baseline, juce::Justification::right);
        }
    }

    //==============================================================================
    void drawPanelDetails (juce::Graphics& g)
    {
        // Engraved lines between the three columns of value bars.
        for (const double x : { 145.0, 276.0 })
        {
            const int column = columnAt (x);
            const int top = rowAt (272.0);
            const int height = rowAt (400.0) - top;
            g.setColour (juce::Colour (0xFF6E4A12).withAlpha (0.28f));
            g.fillRect (column, top, 1, height);
            g.setColour (juce::Colours::white.withAlpha (0.28f));
            g.fillRect (column + 1, top, 1, height);
        }
    }

    // The editor fills a strip of about half a unit beside the picture with its light grey: a
    // rim of the same grey down both edges, with a shadow line inside it, makes the strip part
    // of a frame.
    void drawSideRims (juce::Graphics& g)
    {
        const juce::Colour rim (0xFFE8E9EB);
        for (const int x : { 0, pictureWidth - 2 })
        {
            g.setColour (rim);
            g.fillRect (x, 0, 2, pictureHeight);
        }

        g.setColour (juce::Colours::black.withAlpha (0.22f));
        g.fillRect (2, headerBottom, 1, pictureHeight - headerBottom);
        g.fillRect (pictureWidth - 3, headerBottom, 1, pictureHeight - headerBottom);
        g.setColour (juce::Colours::black.withAlpha (0.08f));
        g.fillRect (2, 0, 1, headerBottom);
        g.fillRect (pictureWidth - 3, 0, 1, headerBottom);
    }

    void drawFooterDetails (juce::Graphics& g)
    {
        // Shallow wells behind the preset name and the two pairs of buttons.
        const auto well = [&g] (double x, double y, double w, double h)
        {
            const juce::Rectangle<float> area (toX (x), toY (y), toLength (w), toLength (h));
            const float corner = toLength (3.0);
            g.setColour (juce::Colour (0xFF7A3A05).withAlpha (0.13f));
            g.fillRoundedRectangle (area, corner);
            g.setColour (juce::Colour (0xFF6A3000).withAlpha (0.30f));
            g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
            g.setColour (juce::Colours::white.withAlpha (0.30f));
            g.fillRect (area.getX() + corner, area.getBottom() + 0.5f, area.getWidth() - 2.0f * corner, 1.0f);
        };

        well (56.0, 411.5, 308.0, 21.0);
        well (5.5, 412.5, 36.5, 20.0);
        well (369.5, 412.5, 45.5, 20.0);
    }
} // namespace

juce::Image drawBackground (const Typefaces& typefaces)
{
    juce::Image picture (juce::Image::ARGB, pictureWidth, pictureHeight, true, juce::SoftwareImageType());

    {
        juce::Graphics g (picture);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        drawBackgrounds (g);
    }

    addTextures (picture);

    {
        juce::Graphics g (picture);
        drawBandEdges (g);
        drawMakerMark (g, typefaces);
        drawProductName (g, typefaces);
        drawScreen (g);
        drawDecibelScale (g, typefaces);
        drawPanelDetails (g);
        drawFooterDetails (g);
        drawSideRims (g);
    }

    return picture;
}
} // namespace artwork
