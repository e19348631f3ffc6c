// A page of clef and meter changes made by the editing operations, drawn by
// the page passes and kept as build/artifacts/clef-change-page.png for a
// musician to look at: the violin's low notes go under a bass clef in the
// middle of its second measure and keep their pitches (the line-start clef
// and key signature of the second line follow, and a rest in the clef's
// reach moves with the notes), a treble clef comes back before the end of
// its sixth measure; the piano's lower staff changes to the tenor clef; 4/4
// gives way to 3/4, then 6/8, then cut time.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "edit/notes/ClefChange.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/TimeSignatureInsertion.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "support/PageInk.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr uint8_t kClefChangePageTestTreble = 1;
constexpr uint8_t kClefChangePageTestBass = 2;
constexpr uint8_t kTenor = 7;
constexpr int kClefChangePageTestPerSystem = 4;

class ClefChangePage : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = 400;
        port.SetHDC(&surface.dc);
        score.emplace()
            .Pages({2})
            .AllPreferences(&port)
            .Staves(&port)
            .Measures(kClefChangePageTestPerSystem)
            .IndentFirstSystems(&port);
        ApplyAllPreferences(Doc());
    }
    Document* Doc() const { return score->GetDocument(); }
    Measure* At(int measure) const {
        return score->MeasuresOf(measure / kClefChangePageTestPerSystem)
            .at(measure % kClefChangePageTestPerSystem);
    }
    Note* Quarter(int measure, int docStaff, int32_t x, int16_t step) {
        ChordSpec spec;
        spec.docStaff = docStaff;
        spec.x = x;
        spec.steps = {step};
        spec.direction = step >= 5 ? Stem::kDown : Stem::kUp;
        return score->Chord(&port, At(measure), spec)->FirstStem()->FirstNote();
    }
    // A clef change made and followed as the clef palette makes it.
    void ClefChange(int measure, int docStaff, int32_t x, uint8_t kind) {
        Manager().BeginEdit();
        MovingClaf* clef = MeasureStaffMeasStaffSymRel::NewMovingClaf(
            score->MeasureStaffAt(At(measure), docStaff),
            AcquireFontSymbol(&port, Doc(), ClafKinds::GlyphName(kind)), kind, 0, 80, x, ClafKinds::Y(kind));
        const int16_t shift = ClefChangeShift(FindPreviousClef(clef)->GetKind(), kind);
        Claf* next = FindNextClef(clef);
        PropagateClefToStaticClefs(&port, nullptr, Doc(), clef, ClafKinds::Y(kind));
        ShiftNotesForClefChange(&port, nullptr, clef, next, shift);
        Manager().EndEdit();
    }
    void Meter(int16_t from, int16_t to, int16_t numerator, int16_t denominator, uint8_t kind) {
        Manager().BeginEdit();
        EXPECT_TRUE(InsertTimeSignature(&port, nullptr, Doc(), from, to, numerator, denominator, kind, 0, 0,
                                        0, 0, uint8_t(MeterSource::kPreset)));
        Manager().EndEdit();
    }

    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
};

TEST_F(ClefChangePage, ClefAndMeterChangesAreKeptAsAnArtifact) {
    const uint8_t openings[] = {kClefChangePageTestTreble, kClefChangePageTestTreble,
                                kClefChangePageTestBass};
    for (int system : {0, 1})
        for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff) {
            score->Clef(&port, At(system * kClefChangePageTestPerSystem), staff, openings[staff]);
            score->Key(&port, At(system * kClefChangePageTestPerSystem), staff, openings[staff], 1);
        }
    // The violin walks down from the top of the treble staff to the C below
    // the bass staff and back: from the middle of its second measure to the
    // end of its sixth it is written under the bass clef.
    std::vector<Note*> violin;
    const int16_t line[] = {7,  5,  3,  1,  0,  -1, -3, -4, -5, -6, -7, -8, -9, -10, -9, -7,
                            -6, -5, -4, -3, -2, -1, 0,  1,  2,  3,  4,  5,  6,  7,   8,  9};
    const int32_t plain[] = {120, 360, 600, 840};
    const int32_t aroundAClef[] = {200, 400, 700, 900};
    const int32_t beforeAClef[] = {80, 260, 440, 620};
    for (int measure = 0; measure < 2 * kClefChangePageTestPerSystem; ++measure)
        for (int beat = 0; beat < 4; ++beat)
            violin.push_back(Quarter(measure, 0,
                                     (measure == 1   ? aroundAClef
                                      : measure == 5 ? beforeAClef
                                                     : plain)[beat],
                                     line[measure * 4 + beat]));
    // The piano's left hand climbs into the tenor range.
    std::vector<Note*> left;
    for (int measure = 0; measure < 2 * kClefChangePageTestPerSystem; ++measure)
        for (int beat = 0; beat < 2; ++beat)
            left.push_back(Quarter(measure, 2, 350 + 450 * beat, int16_t(3 + measure + beat)));
    // A rest at the middle of the treble staff, in the bass clef's reach.
    score->Rest(&port, At(3), RestSpec{0, 950, 4, 2000, false, 0});
    std::vector<int32_t> pitches;
    for (Note* note : violin)
        pitches.push_back(SoundingPitch(&port, note));
    ClefChange(1, 0, 500, kClefChangePageTestBass);
    ClefChange(5, 0, 820, kClefChangePageTestTreble);
    ClefChange(5, 2, 40, kTenor);
    for (size_t i = 0; i < violin.size(); ++i)
        EXPECT_EQ(SoundingPitch(&port, violin[i]), pitches[i]) << i;

    Meter(1, 8, 4, 4, kCommonTimeKind);
    Meter(3, 4, 3, 4, 8);
    Meter(6, 6, 6, 8, 8);
    Meter(7, 8, 2, 2, kCutTimeKind);

    Page* page = score->PageAt(0);
    WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
    sheet.SetPage(page);
    SetDrawContext(&port, Doc(), page, &sheet);
    surface.Clear();
    DrawPage();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/clef-change-page.png"));
    // Every clef, clef change, key and time signature, note and rest shows where it is laid out.
    EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, GlyphStaffSymbolsOf(page)), std::vector<std::string>{});
    EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, VoiceSymbolsOf(page)), std::vector<std::string>{});
}

} // namespace
