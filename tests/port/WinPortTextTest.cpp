#include "platform/ProgramFaces.h"
#include "platform/gdi/DeviceContext.h"
#include "port/FontList.h"
#include "port/WinPort.h"
#include "support/Surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {
// A window port (1500 page units are 72 pixels at zoom 100) on a surface.
struct TextPort : Surface {
    explicit TextPort(int16_t zoom = 100, const char* face = "DejaVu Sans", int size = 600)
        : Surface(400, 120), port(nullptr, 1500, 1500, 72, 72) {
        port._zoomRatio = zoom;
        port.SetHDC(&dc);
        port.SetFontName(face);
        port.SetTextSize(size);
    }
    int32_t Device(int32_t page) const {
        port.ScaleToDevice(page);
        return page;
    }
    WinPort port;
};

gdi::GlyphBox BoxOf(gdi::Font* font, unsigned char c) {
    gdi::DeviceContext dc;
    dc.SelectFont(*font);
    gdi::GlyphBox box;
    dc.GetGlyphBox(c, box);
    return box;
}
} // namespace

TEST(WinPortText, DrawStringSpreadsTheTextToItsScaledWidth) {
    for (int16_t zoom : {50, 100, 105, 200}) {
        TextPort t(zoom);
        const char text[] = "HHHHHHHH";
        const int n = 8;
        const int width = t.port.StringWidth(text); // page units: measured at the unscaled size
        t.port.DrawString(text, 300, 1500);

        // Expected from the scaled font: the characters spaced so that the text ends at the scaled width.
        std::unique_ptr<gdi::Font> scaled(
            WinPort::CreatePortFont(nullptr, "DejaVu Sans", t.Device(600) * 10, 0, 0, 0));
        gdi::GlyphBox h = BoxOf(scaled.get(), 'H');
        const int start = t.Device(300), end = t.Device(300 + width);
        const int extra = (end - start - n * h.advanceX) / n;
        const int inkRight = start + (n - 1) * (h.advanceX + extra) + h.originX + h.blackBoxX;
        EXPECT_EQ(t.InkBounds().right, inkRight) << zoom;
        // The spacing is truncated toward zero: the text ends within n pixels of its end.
        EXPECT_LT(std::abs(start + n * (h.advanceX + extra) - end), n) << zoom;
    }
}

TEST(WinPortText, TextSpreadPlacesTheBaselineAtTheStartPoint) {
    TextPort t;
    t.port.SetOrigin(5000, 5000); // ignored: the coordinates are relative to the origin already
    t.port.DrawTextSpread("H", 1500, 1500, 3000, 1500);
    gdi::IntRect ink = t.InkBounds();
    EXPECT_EQ(ink.bottom, 72) << "H stands on the baseline";
    EXPECT_GE(ink.left, 72);
    t.Clear();
    t.port.DrawTextSpread("", 0, 1500, 3000, 1500);
    EXPECT_EQ(t.InkCount(), 0);
}

TEST(WinPortText, GlyphBoxesOfAKnownFont) {
    TextPort t(100, "DejaVu Sans", 1500); // 72-pixel font
    Rect h, g, dash;
    t.port.GetCharBoundsDevice(h, 'H');
    t.port.GetCharBoundsDevice(g, 'g');
    t.port.GetCharBoundsDevice(dash, '-');
    EXPECT_EQ(h.bottom, 0) << "H ends on the baseline";
    EXPECT_LT(h.top, -45);
    EXPECT_GT(h.left, 0);
    EXPECT_GT(h.right, h.left + 35);
    EXPECT_GT(g.bottom, 10) << "g descends below the baseline";
    EXPECT_GT(dash.top, h.top / 2) << "a dash sits low";
    EXPECT_LT(dash.bottom, 0);

    Rect page;
    t.port.GetCharBounds(page, 'H');
    int32_t left = h.left, top = h.top, right = h.right;
    t.port.ScaleFromDevice(left);
    t.port.ScaleFromDevice(top);
    t.port.ScaleFromDevice(right);
    EXPECT_EQ(page.left, left);
    EXPECT_EQ(page.top, top);
    EXPECT_EQ(page.right, right);
}

TEST(WinPortText, DrawCharAlignsTheBlackBox) {
    TextPort t(100, "DejaVu Sans", 1500);
    t.port.DrawChar('H', 3000, 3000, 'l'); // device (144, 144): too low for the surface, move the offset
    t.Clear();
    t.port.SetDeviceOffset(0, -60);
    t.port.DrawChar('H', 1500, 3000, 'l');
    EXPECT_EQ(t.InkBounds().left, 72);
    t.Clear();
    t.port.DrawChar('H', 3000, 3000, 'r');
    EXPECT_EQ(t.InkBounds().right, 145) << "the box ends on column 144";
    t.Clear();
    t.port.DrawChar('H', 3000, 3000, 'c');
    EXPECT_EQ(t.InkCount(), 0);
}

TEST(WinPortText, DrawCharReplacesSomeCodes) {
    TextPort t(100, "DejaVu Sans", 1000);
    t.port.SetDeviceOffset(0, -40);
    auto inkOf = [&t](unsigned char c) {
        t.Clear();
        t.port.DrawChar(c, 1500, 2500, 'l');
        return t.image.copy();
    };
    EXPECT_EQ(inkOf('/'), inkOf(148));
    EXPECT_EQ(inkOf(0), inkOf(38));
    EXPECT_EQ(inkOf(158), inkOf(40));
    EXPECT_NE(inkOf('A'), inkOf('B'));
}

TEST(WinPortText, StylesDoNotCombine) {
    TextPort t(100, "DejaVu Sans", 600);
    const int plain = t.port.StringWidth("Wide text");
    t.port.SetTextStyle(1);
    EXPECT_GT(t.port.StringWidth("Wide text"), plain);
    t.port.SetTextStyle(3);
    EXPECT_EQ(t.port.StringWidth("Wide text"), plain);
    EXPECT_GT(t.port.StringAscent("H"), 300);
    EXPECT_LT(t.port.StringAscent("H"), 600);
}

TEST(WinPortText, FacesGoThroughTheSubstitutionTable) {
    FontList::Instance().Clear();
    TextPort serif(100, "DejaVu Serif", 600);
    TextPort sans(100, "DejaVu Sans", 600);
    FontList::Instance().Add("Partitura Text", "DejaVu Serif");
    TextPort substituted(100, "Partitura Text", 600);
    EXPECT_NE(serif.port.StringWidth("Wide text"), sans.port.StringWidth("Wide text"));
    EXPECT_EQ(substituted.port.StringWidth("Wide text"), serif.port.StringWidth("Wide text"));
    FontList::Instance().Clear();
}

// The ink StringInk reports around the pen holds every pixel DrawString
// inks, and reaches at most a few pixels further than that ink or the pen
// and the measured width (the spacing the pen's rounding can give adds up to
// one pixel a character on the right): slanted overhangs left and right,
// accents above the ascent, tails below the baseline, in each of the
// program's faces, spread or squeezed at each zoom.
TEST(WinPortText, StringInkHoldsEveryPixelTheTextInks) {
    struct Case {
        const char* face;
        int16_t style;
        const char* text; // Windows-1252
    };
    const Case cases[] = {
        {ProgramFaces::kSerif, GraphicPort::kItalicText, "fjord ff"},
        {ProgramFaces::kSans, 0, "\xC9gypte \xC7\xE0 qj"},
        {ProgramFaces::kMono, GraphicPort::kBoldText, "Wj_"},
        {ProgramFaces::kSans, GraphicPort::kItalicText, "D.S. al coda"},
    };
    // Page units: the pen leaves room on its left and above it at every zoom.
    constexpr int32_t kPenH = 200, kBaseline = 420, kSize = 240;
    // Pixels the reported ink may reach past the drawn ink, beyond the spacing's.
    constexpr int kSpare = 3;
    for (int16_t zoom : {50, 75, 100, 150, 200, 400})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.face) + " " + c.text + " at zoom " + std::to_string(zoom));
            TextPort t(zoom, c.face, kSize);
            t.port.SetTextStyle(c.style);
            Rect ink{0, 0, 0, 0};
            t.port.StringInk(c.text, ink);
            EXPECT_LE(ink.left, 0);
            EXPECT_LE(ink.top, 0);
            EXPECT_GE(ink.right, t.port.StringWidth(c.text));
            EXPECT_GE(ink.bottom, 0);
            t.port.DrawString(c.text, kPenH, kBaseline);
            const gdi::IntRect drawn = t.InkBounds();
            ASSERT_FALSE(drawn.IsEmpty());
            const gdi::IntRect reported{t.Device(kPenH + ink.left), t.Device(kBaseline + ink.top),
                                        t.Device(kPenH + ink.right) + 1,
                                        t.Device(kBaseline + ink.bottom) + 1};
            EXPECT_LE(reported.left, drawn.left);
            EXPECT_LE(reported.top, drawn.top);
            EXPECT_GE(reported.right, drawn.right);
            EXPECT_GE(reported.bottom, drawn.bottom);
            // Tight: no further than the ink drawn, or the pen and the
            // measured width on the baseline where the ink stays within them.
            const int characters = int(std::strlen(c.text));
            const int pen = t.Device(kPenH), baseline = t.Device(kBaseline);
            EXPECT_LE(std::min(drawn.left, pen) - reported.left, kSpare);
            EXPECT_LE(std::min(drawn.top, baseline) - reported.top, kSpare);
            EXPECT_LE(reported.right -
                          std::max(drawn.right, t.Device(kPenH + t.port.StringWidth(c.text)) + 1),
                      kSpare + characters);
            EXPECT_LE(reported.bottom - std::max(drawn.bottom, baseline + 1), kSpare);
        }
}

TEST(WinPortText, TextOfSizeZeroUsesTheDevicesFont) {
    TextPort t(100, "DejaVu Sans", 0);
    t.port.DrawString("Hi", 300, 1500);
    EXPECT_GT(t.InkCount(), 0);
}

// An edit of a window that is not drawing measures through a port that holds
// no device context: every measure is the one the port gives while it draws,
// at every zoom, in a text face and in the music face, so that what the edit
// files and keeps does not depend on whether the window was drawing.
TEST(WinPortText, MeasuresWithoutADeviceAsWithOne) {
    // The music face's glyphs: the G clef, a black head, the flags of an
    // eighth with its stem up and down.
    struct Face {
        const char* name;
        int size;
        const char* characters;
    };
    const Face faces[] = {{"Times New Roman", 600, "Hg-/"}, {"Brunatelo", 1200, "\x26\xcf\x6a\x4a"}};
    const char* const texts[] = {"Allegro", "ffp", "3", ""};
    for (int16_t zoom : {50, 100, 150, 416})
        for (const Face& face : faces) {
            TextPort drawing(zoom, face.name, face.size);
            WinPort bare(nullptr, 1500, 1500, 72, 72);
            bare._zoomRatio = zoom;
            bare.SetFontName(face.name);
            bare.SetTextSize(face.size);
            for (const char* c = face.characters; *c; ++c) {
                const auto glyph = static_cast<unsigned char>(*c);
                Rect withDevice, without;
                drawing.port.GetCharBounds(withDevice, glyph);
                bare.GetCharBounds(without, glyph);
                EXPECT_EQ(without, withDevice) << face.name << " " << int(glyph) << " at " << zoom;
                EXPECT_FALSE(without.EmptyRect()) << face.name << " " << int(glyph);
                drawing.port.GetCharBoundsDevice(withDevice, glyph);
                bare.GetCharBoundsDevice(without, glyph);
                EXPECT_EQ(without, withDevice) << face.name << " " << int(glyph) << " at " << zoom;
            }
            for (const char* text : texts) {
                EXPECT_EQ(bare.StringWidth(text), drawing.port.StringWidth(text)) << text;
                EXPECT_EQ(bare.StringAscent(text), drawing.port.StringAscent(text)) << text;
                Rect withDevice, without;
                drawing.port.StringInk(text, withDevice);
                bare.StringInk(text, without);
                EXPECT_EQ(without, withDevice) << text << " at " << zoom;
            }
            EXPECT_EQ(drawing.port.GetHDC(), &drawing.dc) << "measuring leaves the port its device";
        }
}
