// Every built-in glyph drawn with the real music fonts on a surface: each one
// leaves ink, and all of it inside the bounds that the symbol reports, so that
// the window sheet's cells cover what the glyph paints.
#include "GlyphFixture.h"
#include "model/marks/DefaultGlyphTable.h"
#include "model/marks/SignatureGlyphs.h"
#include "port/WinPort.h"
#include "support/Surface.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kUnit = 250;                    // page units per line space: 12 pixels at zoom 100
constexpr int kOrigin = 4000;                 // the drawing point, 192 pixels from the corner
constexpr int kGlyphPictureTestTolerance = 2; // pixels: bounds are measured at zoom 416 and scaled

class GlyphPictureTest : public GlyphFixture {
public:
    GlyphPictureTest() : surface(400, 400), screen(nullptr, 1500, 1500, 72, 72) {
        screen._zoomRatio = 100;
        screen.SetHDC(&surface.dc);
    }
    void TearDown() override {
        SetTimeSignatureGlyphSettings(TimeSignatureGlyphSettings{});
        GlyphFixture::TearDown();
    }
    int Device(int page) const {
        int32_t v = page;
        screen.ScaleToDevice(v);
        return v;
    }
    // Draws the glyph alone; true when it left ink and all of it lies in its bounds.
    void ExpectInkInsideItsBounds(const std::string& name) {
        FontSymbol* symbol = AcquireFontSymbol(&screen, document, name.c_str());
        surface.Clear();
        symbol->Draw(&screen, kOrigin, kOrigin, kUnit, 100, 'l');
        Rect r;
        symbol->GetBounds(r, &screen, kUnit, 100);
        const gdi::IntRect ink = surface.InkBounds();
        const int left = Device(kOrigin + r.left) - kGlyphPictureTestTolerance,
                  top = Device(kOrigin + r.top) - kGlyphPictureTestTolerance;
        const int right = Device(kOrigin + r.right) + kGlyphPictureTestTolerance,
                  bottom = Device(kOrigin + r.bottom) + kGlyphPictureTestTolerance;
        // A single glyph also puts its left ink edge where its horizontal offset says.
        auto* simple = dynamic_cast<SimpleFont*>(symbol);
        const int edge = simple ? Device(kOrigin + kUnit * simple->GetXOffset() / 100) : ink.left;
        EXPECT_TRUE(surface.InkCount() > 0 && ink.left >= left && ink.top >= top && ink.right <= right &&
                    ink.bottom <= bottom && std::abs(ink.left - edge) <= 1)
            << name << ": ink " << surface.InkCount() << " pixels in {" << ink.left << ", " << ink.top << ", "
            << ink.right << ", " << ink.bottom << "}, bounds {" << left << ", " << top << ", " << right
            << ", " << bottom << "}";
    }

    Surface surface;
    WinPort screen;
};

std::string MeterInGlyphPictureTest(int n, int d, const char* tail = "") {
    return "ts " + std::to_string(n) + " su " + std::to_string(d) + " su 0 su 189*Brunatelo" + tail;
}

TEST_F(GlyphPictureTest, EveryFixedGlyph) {
    int count = 0;
    const FixedGlyph* entries = FixedGlyphs(count);
    for (int i = 0; i < count; ++i)
        ExpectInkInsideItsBounds(entries[i].name);
}

TEST_F(GlyphPictureTest, AccidentalsDynamicsAndRows) {
    for (const char* name :
         {"#A",  "#d",  "#b",   "#D",    "#B", "#m", "#M",    "#t", "#T",  "#s",    "#S", "#GOd(",
          "#A(", "#T(", "#GB(", "Dpppp", "DP", "DF", "Dffff", "DS", "Dfz", "Dsfpp", "Gpf"})
        ExpectInkInsideItsBounds(name);
}

TEST_F(GlyphPictureTest, KeyAndTimeSignatures) {
    for (const char* name : {"cs1%DDDDDDD", "cs1%BBBBBBB", "cs2$bbbbbbb", "cs7%bbbDD", "cs10$B"})
        ExpectInkInsideItsBounds(name);
    ExpectInkInsideItsBounds("tsC 0 su 189*Brunatelo");
    ExpectInkInsideItsBounds("tsCs 0 su 189*Brunatelo");
    const char* const suffixes[] = {"Norm", "Par", "Comp", "RipComp", "DenDur", "DenHid"};
    for (int16_t style = 5; style <= 10; ++style) {
        SetTimeSignatureGlyphSettings({style, 20, 10});
        const std::string tail = std::string("\xA4"
                                             "20"
                                             "\xA4"
                                             "10") +
                                 suffixes[style - 5];
        for (const std::string& name :
             {MeterInGlyphPictureTest(1, 4), MeterInGlyphPictureTest(12, 16),
              MeterInGlyphPictureTest(3, 8, "+ 2 su 4"), MeterInGlyphPictureTest(6, 5)})
            ExpectInkInsideItsBounds(name + tail);
    }
}

TEST_F(GlyphPictureTest, TheRightAlignmentPutsTheRightInkEdgeAtTheDrawingPointAndOthersDrawNothing) {
    FontSymbol* symbol = AcquireFontSymbol(&screen, document, "Quarto");
    symbol->Draw(&screen, kOrigin, kOrigin, kUnit, 100, 'r');
    EXPECT_NEAR(surface.InkBounds().right, Device(kOrigin), 1);
    surface.Clear();
    symbol->Draw(&screen, kOrigin, kOrigin, kUnit, 100, 'x');
    EXPECT_EQ(surface.InkCount(), 0);
}

} // namespace

// A page of every fixed glyph, kept as an artifact of the test run
// (build/artifacts/glyph-page.png) for a person to look at.
TEST_F(GlyphPictureTest, PageOfAllGlyphsIsKeptAsAnArtifact) {
    int count = 0;
    const FixedGlyph* entries = FixedGlyphs(count);
    constexpr int kColumns = 16, kCell = 2500; // page units: 120 pixels at zoom 100
    const int rows = (count + kColumns - 1) / kColumns;
    Surface page(kColumns * 120, rows * 120);
    WinPort port(nullptr, 1500, 1500, 72, 72);
    port._zoomRatio = 100;
    port.SetHDC(&page.dc);
    for (int i = 0; i < count; ++i) {
        FontSymbol* symbol = AcquireFontSymbol(&port, document, entries[i].name);
        symbol->Draw(&port, (i % kColumns) * kCell + 600, (i / kColumns) * kCell + 1500, kUnit, 100, 'l');
    }
    EXPECT_GT(page.InkCount(), count * 10);
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(page.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/glyph-page.png"));
}
