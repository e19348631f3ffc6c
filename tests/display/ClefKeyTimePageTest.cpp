// A page of clefs, key signatures and time signatures, drawn by the page
// passes on a window surface and kept as build/artifacts/clef-key-time-page.png
// for a musician to look at: opening clefs with key signatures of sharps and
// flats after them, time signatures on the staves, clef changes of every kind
// at a smaller size, key changes with their naturals, and time signatures
// between the staves and above and below the system.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/Document.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "port/WinPort.h"
#include "support/PageInk.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class ClefKeyTimePage : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = 400;
        port.SetHDC(&surface.dc);
        score.emplace().Pages({2}).Preferences(&port).Staves(&port).Measures(4);
        ApplyAllPreferences(score->GetDocument());
    }
    MeasureStaff* Cell(int system, int measure, int docStaff) {
        return score->MeasureStaffAt(score->MeasuresOf(system).at(measure), docStaff);
    }
    FontSymbol* Glyph(const std::string& name) {
        return AcquireFontSymbol(&port, score->GetDocument(), name.c_str());
    }
    void Clef(int system, int docStaff, int kind) {
        MeasureStaffMeasStaffSymRel::NewStaticClaf(
            Cell(system, 0, docStaff), Glyph(ClafKinds::GlyphName(kind)), kind, 0, 0, ClafKinds::Y(kind));
    }
    void Change(int system, int measure, int docStaff, int kind, int32_t x) {
        MeasureStaffMeasStaffSymRel::NewMovingClaf(Cell(system, measure, docStaff),
                                                   Glyph(ClafKinds::GlyphName(kind)), kind, 0, 80, x,
                                                   ClafKinds::Y(kind));
    }
    void Key(int system, int measure, int docStaff, int clef, int previous, int key) {
        const std::string name = ClafSignature::GlyphName(clef, previous, key);
        FontSymbol* glyph = ClafSignature::NameShowsSomething(name) ? Glyph(name) : nullptr;
        MeasureStaffMeasStaffSymRel::NewClafSignature(Cell(system, measure, docStaff), glyph, 100, 0,
                                                      static_cast<int8_t>(key), 0);
    }
    void Time(int system, int measure, int docStaff, uint8_t meterStyle, int numerator, int denominator,
              uint8_t placement, uint8_t style) {
        TimeSignature::NameParts parts;
        parts.meterStyle = meterStyle;
        parts.numerator = numerator;
        parts.denominator = denominator;
        parts.face = "Brunatelo";
        parts.style = style;
        MeasureStaffMeasStaffSymRel::NewTimeSignature(Cell(system, measure, docStaff),
                                                      Glyph(TimeSignature::GlyphName(parts)), 0,
                                                      TimeSignature::StaffY(5), 0, placement, style);
    }

    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
};

TEST_F(ClefKeyTimePage, ClefsKeysAndTimesAreKeptAsAnArtifact) {
    // System 1: treble, alto and bass clefs with three sharps, two flats and four sharps, 3/4 on each staff.
    const int openings[] = {1, 8, 2};
    const int keys[] = {3, -2, 4};
    for (int staff = 0; staff < 3; ++staff) {
        Clef(0, staff, openings[staff]);
        Key(0, 0, staff, openings[staff], 0, keys[staff]);
        Time(0, 0, staff, 2, 3, 4, TimeSignature::kOnStaff, 5);
    }
    // Clef changes of every kind, at the smaller size, over the violin's measures 2 to 4 and the piano's.
    for (int kind = ClafKinds::kFirst; kind <= ClafKinds::kLast; ++kind) {
        const int i = kind - 1;
        Change(0, 1 + i / 5, i < 10 ? 0 : 2, kind, 150 + 180 * (i % 5));
    }
    // Key changes: naturals cancelling sharps, then flats.
    Key(0, 2, 1, 8, -2, 0);
    Key(0, 3, 2, 2, 4, -3);

    // System 2: the tenor clef, the soprano clef and the bass clef; common time between the staves
    // from the second measure, cut time above and below the system from the third.
    const int seconds[] = {7, 10, 5};
    for (int staff = 0; staff < 3; ++staff) {
        Clef(1, staff, seconds[staff]);
        Key(1, 0, staff, seconds[staff], 0, -staff - 1);
    }
    Time(1, 1, 0, 0, 4, 4, TimeSignature::kBetweenStaves, 5);
    Time(1, 2, 0, 1, 2, 2, TimeSignature::kAboveAndBelow, 5);
    Key(1, 3, 0, 7, -1, 2);

    Page* page = score->PageAt(0);
    WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
    sheet.SetPage(page);
    SetDrawContext(&port, score->GetDocument(), page, &sheet);
    surface.Clear();
    DrawPage();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/clef-key-time-page.png"));
    // Every clef, clef change, key and time signature shows where it is laid out.
    const std::vector<NamedObject> symbols = GlyphStaffSymbolsOf(page);
    EXPECT_EQ(symbols.size(), 33u);
    EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, symbols), std::vector<std::string>{});
}

} // namespace
