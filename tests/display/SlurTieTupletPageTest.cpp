// A page of slurs, ties and tuplets, drawn by the page passes on a window
// surface and kept as build/artifacts/slur-tie-tuplet-page.png (bracketed
// tuplets) and build/artifacts/tuplet-arc-page.png (arcs with the ratio) for a
// musician to look at: slurs above and below phrases, one across the system
// break, ties between single notes and between chords, one across the break,
// and tuplets of 3, 5 and 6 notes.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkValue.h"
#include "model/marks/Slur.h"
#include "model/marks/SpannerSegments.h"
#include "model/marks/TieValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/IrregPref.h"
#include "model/structure/preferences/NoteSymbolSettings.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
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
#include <vector>

namespace {

constexpr uint8_t kSlurTieTupletPageTestUp = Stem::kUp;
constexpr uint8_t kSlurTieTupletPageTestDown = Stem::kDown;
constexpr int kSlurTieTupletPageTestPerSystem = 4;

class SlurTieTupletPage : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = 400;
        port.SetHDC(&surface.dc);
        score.emplace().Pages({2}).AllPreferences(&port).Staves(&port).Measures(
            kSlurTieTupletPageTestPerSystem);
        ApplyAllPreferences(score->GetDocument());
    }
    void TearDown() override {
        gNoteSymbols.tupletBracketShape = 0;
        gNoteSymbols.tupletNumberFormat = 0;
        SpannerSegments::ClearAll();
        ScoreFixture::TearDown();
    }
    Measure* At(int measure) const {
        return score->MeasuresOf(measure / kSlurTieTupletPageTestPerSystem)
            .at(measure % kSlurTieTupletPageTestPerSystem);
    }
    MeasureStaff* Cell(int measure, int docStaff) const {
        return score->MeasureStaffAt(At(measure), docStaff);
    }
    Stem* Note(int measure, int docStaff, int32_t x, std::vector<int16_t> steps, uint8_t value,
               uint8_t direction) {
        ChordSpec spec;
        spec.docStaff = docStaff;
        spec.x = x;
        spec.steps = std::move(steps);
        spec.value = value;
        spec.direction = direction;
        return score->Chord(&port, At(measure), spec)->FirstStem();
    }
    // Thousandths of the line space below the top line: `gap` page units below (positive) or above the head
    // of the step.
    static int32_t Near(int step, int32_t gap) { return (400 - (step - 1) * 50 + gap) * 10; }
    void SlurOver(int docStaff, std::vector<std::array<int32_t, 3>> p) {
        auto* slur = new Slur(p[0][1], p[0][2], p[1][1], p[1][2], p[2][1], p[2][2], p[3][1], p[3][2],
                              Cell(p[0][0], docStaff), Cell(p[1][0], docStaff), Cell(p[2][0], docStaff),
                              Cell(p[3][0], docStaff), 10);
        for (int m = p[0][0]; m <= p[3][0]; ++m) {
            auto* mark = new MarkSlur();
            MeasureStaffMeasStaffSymRel::Link(Cell(m, docStaff), mark);
            SlurMarkSlurRel::Link(slur, mark);
        }
    }
    void TieNotes(::Note* first, ::Note* last, int32_t curvature = 750) {
        auto* a = new MarkValue(StemNoteRel::GetStem(first)->GetMeasure());
        auto* b = new MarkValue(StemNoteRel::GetStem(last)->GetMeasure());
        GenericNoteAttributeRel::Link(first, a);
        GenericNoteAttributeRel::Link(last, b);
        auto* tie = new TieValue(0, 0, 0, curvature, 0, 0, 10, TieValue::kAutomatic);
        TieValueMarkValueRel::Link(tie, a);
        TieValueMarkValueRel::Link(tie, b);
    }
    void TieChords(Stem* first, Stem* last) {
        std::vector<::Note*> a, b;
        for (GenericNote* n : Children<StemNoteRel>(first))
            a.push_back(static_cast<::Note*>(n));
        for (GenericNote* n : Children<StemNoteRel>(last))
            b.push_back(static_cast<::Note*>(n));
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            TieNotes(a[i], b[i]);
        TieValue::SpreadChordTies(first, last, 750);
    }
    void Tuplet(int measure, const std::vector<Stem*>& stems, int16_t n, int16_t m) {
        Irregular* tuplet = Irregular::Create(n, m);
        for (Stem* stem : stems) {
            VoiceSymbol* chord = ScoreBuilder::ChordOf(ChordSymbolStemRel::GetChordSymbol(stem));
            auto* mark = new MarkIrreg(chord, At(measure));
            VoiceSymbolAttributeRel::Link(chord, mark);
            MarkIrregIrregRel::Link(tuplet, mark);
        }
    }
    void Save(const char* name) {
        Page* page = score->PageAt(0);
        WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
        sheet.SetPage(page);
        ApplyAllPreferences(score->GetDocument());
        SetDrawContext(&port, score->GetDocument(), page, &sheet);
        surface.Clear();
        DrawPage();
        QDir().mkpath(ZUNA_TEST_ARTIFACTS);
        EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/" + name));
        // Every note and rest, and every tie and tuplet mark on them, shows where it is laid out.
        EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, VoiceSymbolsOf(page)), std::vector<std::string>{});
        EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, AttributesOf(page)), std::vector<std::string>{});
    }

    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
};

TEST_F(SlurTieTupletPage, SlursTiesAndTupletsAreKeptAsAnArtifact) {
    // Measure 1: a rising phrase of quarters, stems up, under a slur.
    const int16_t rising[] = {2, 3, 4, 5};
    for (int i = 0; i < 4; ++i)
        Note(0, 0, 60 + 260 * i, {rising[i]}, 4, kSlurTieTupletPageTestUp);
    SlurOver(
        0, {{0, 100, Near(2, 150)}, {0, 350, Near(2, 350)}, {0, 650, Near(4, 300)}, {0, 880, Near(5, 150)}});
    // Measure 2: two half notes tied (stems down, tie above), then a slur above three down-stem quarters.
    TieNotes(Note(1, 0, 80, {7}, 2, kSlurTieTupletPageTestDown)->FirstNote(),
             Note(1, 0, 560, {7}, 2, kSlurTieTupletPageTestDown)->FirstNote());
    // Measure 3: a triplet of eighths, stems down, the bracket over the heads.
    Tuplet(2,
           {Note(2, 0, 120, {8}, 8, kSlurTieTupletPageTestDown),
            Note(2, 0, 420, {7}, 8, kSlurTieTupletPageTestDown),
            Note(2, 0, 720, {6}, 8, kSlurTieTupletPageTestDown)},
           3, 2);
    // Measure 4 into measure 5: a tie across the system break, under a slur that crosses it too.
    Stem* before = Note(3, 0, 100, {8}, 4, kSlurTieTupletPageTestDown);
    Note(3, 0, 450, {9}, 4, kSlurTieTupletPageTestDown);
    Stem* tiedFrom = Note(3, 0, 800, {8}, 4, kSlurTieTupletPageTestDown);
    Stem* tiedTo = Note(4, 0, 100, {8}, 4, kSlurTieTupletPageTestDown);
    Note(4, 0, 450, {6}, 4, kSlurTieTupletPageTestDown);
    TieNotes(tiedFrom->FirstNote(), tiedTo->FirstNote());
    (void)before;
    SlurOver(0, {{3, 120, Near(9, -250)},
                 {3, 700, Near(11, -350)},
                 {4, 100, Near(11, -350)},
                 {4, 480, Near(7, -200)}});
    // Measure 6: a chord tied to a chord, the ties spread above and below.
    TieChords(Note(5, 0, 100, {3, 5}, 2, kSlurTieTupletPageTestUp),
              Note(5, 0, 600, {3, 5}, 2, kSlurTieTupletPageTestUp));
    // Measure 7: a quintuplet of sixteenths.
    std::vector<Stem*> five;
    const int16_t steps5[] = {3, 4, 5, 4, 2};
    for (int i = 0; i < 5; ++i)
        five.push_back(Note(6, 0, 60 + 200 * i, {steps5[i]}, 16, kSlurTieTupletPageTestUp));
    Tuplet(6, five, 5, 4);
    // Measure 8: a sextuplet of eighths in the time of four, and a slur above down-stem notes on the piano's
    // treble staff and one below on its bass staff.
    std::vector<Stem*> six;
    for (int i = 0; i < 6; ++i)
        six.push_back(
            Note(7, 0, 50 + 150 * i, {static_cast<int16_t>(3 + i % 3)}, 8, kSlurTieTupletPageTestUp));
    Tuplet(7, six, 6, 4);
    const int16_t falling[] = {9, 8, 7};
    for (int i = 0; i < 3; ++i)
        Note(7, 1, 100 + 350 * i, {falling[i]}, 4, kSlurTieTupletPageTestDown);
    SlurOver(1, {{7, 120, Near(9, -250)},
                 {7, 400, Near(10, -350)},
                 {7, 650, Near(9, -300)},
                 {7, 830, Near(7, -200)}});
    for (int i = 0; i < 3; ++i)
        Note(7, 2, 100 + 350 * i, {static_cast<int16_t>(2 + i)}, 4, kSlurTieTupletPageTestUp);
    SlurOver(
        2, {{7, 140, Near(2, 150)}, {7, 400, Near(1, 300)}, {7, 650, Near(2, 300)}, {7, 840, Near(4, 150)}});

    auto* tuplets = DocumentPreferencesRel::Get<IrregPref>(score->GetDocument());
    ASSERT_NE(tuplets, nullptr);
    tuplets->SetBracketShape(Irregular::kBracketWithGap);
    tuplets->SetNumberFormat(0);
    Save("slur-tie-tuplet-page.png");
    tuplets->SetBracketShape(Irregular::kArcWithGap);
    tuplets->SetNumberFormat(1);
    Save("tuplet-arc-page.png");
}

} // namespace
