// A page of chords of every value and direction, drawn by the page passes on a
// window surface and kept as build/artifacts/chord-page.png for a musician to
// look at: heads on their lines and spaces, seconds on both sides of the stem,
// stems of three and a half spaces on the correct side, flags, ledger lines,
// grace notes with their stroke, a chord across the piano's two staves, an
// arpeggio and dynamics marks.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "model/notes/Arpeggio.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Stem.h"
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
#include <vector>

namespace {

constexpr uint8_t kChordPageTestUp = Stem::kUp;
constexpr uint8_t kChordPageTestDown = Stem::kDown;

class ChordPage : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = 400;
        port.SetHDC(&surface.dc);
        score.emplace().Pages({2}).Preferences(&port).Staves(&port).Measures(4);
        ApplyAllPreferences(score->GetDocument());
    }

    // Chords at evenly spread x in the measure (of the score's system `system`).
    void Row(int system, int measure, int docStaff, std::vector<ChordSpec> specs) {
        const int count = static_cast<int>(specs.size());
        for (int i = 0; i < count; ++i) {
            ChordSpec spec = specs[i];
            spec.docStaff = docStaff;
            spec.x = 80 + 840 * i / std::max(1, count - 1);
            chords.push_back(score->Chord(&port, score->MeasuresOf(system).at(measure), spec));
        }
    }
    FontSymbol* Glyph(const char* name) { return AcquireFontSymbol(&port, score->GetDocument(), name); }
    static ChordSpec Spec(uint8_t value, std::vector<int16_t> steps, uint8_t direction) {
        ChordSpec spec;
        spec.value = value;
        spec.steps = std::move(steps);
        spec.direction = direction;
        return spec;
    }
    static ChordSpec Grace(uint8_t value, std::vector<int16_t> steps, uint8_t direction, bool slash) {
        ChordSpec spec = Spec(value, std::move(steps), direction);
        spec.grace = true;
        spec.slash = slash;
        return spec;
    }

    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
    std::vector<ChordSymbol*> chords;
};

TEST_F(ChordPage, EveryValueAndDirectionIsKeptAsAnArtifact) {
    // System 1, violin: each value up and down, stems down from the middle line up.
    Row(0, 0, 0,
        {Spec(11, {3}, kChordPageTestUp), Spec(1, {5}, kChordPageTestUp), Spec(1, {-2}, kChordPageTestUp),
         Spec(2, {4}, kChordPageTestUp), Spec(2, {8}, kChordPageTestDown)});
    Row(0, 1, 0,
        {Spec(4, {3}, kChordPageTestUp), Spec(4, {9}, kChordPageTestDown), Spec(8, {2}, kChordPageTestUp),
         Spec(8, {10}, kChordPageTestDown)});
    Row(0, 2, 0,
        {Spec(16, {4}, kChordPageTestUp), Spec(16, {7}, kChordPageTestDown), Spec(32, {1}, kChordPageTestUp),
         Spec(32, {9}, kChordPageTestDown)});
    Row(0, 3, 0,
        {Spec(64, {3}, kChordPageTestUp), Spec(64, {8}, kChordPageTestDown), Spec(128, {2}, kChordPageTestUp),
         Spec(128, {10}, kChordPageTestDown)});
    // Piano: triads and seconds, up and down.
    Row(0, 0, 1,
        {Spec(4, {1, 3, 5}, kChordPageTestUp), Spec(4, {5, 7, 9}, kChordPageTestDown),
         Spec(2, {4, 5}, kChordPageTestUp), Spec(2, {4, 5}, kChordPageTestDown)});
    Row(0, 0, 2,
        {Spec(1, {3, 5, 7}, kChordPageTestUp), Spec(4, {2, 3, 4}, kChordPageTestUp),
         Spec(4, {6, 7, 8}, kChordPageTestDown)});
    Row(0, 1, 1,
        {Spec(8, {3, 4, 8}, kChordPageTestUp), Spec(8, {6, 7, 9}, kChordPageTestDown),
         Spec(16, {2, 6}, kChordPageTestUp), Spec(16, {7, 11}, kChordPageTestDown)});
    Row(0, 1, 2,
        {Spec(8, {1, 5}, kChordPageTestUp), Spec(8, {5, 9}, kChordPageTestDown),
         Spec(32, {2, 3}, kChordPageTestUp), Spec(32, {8, 9}, kChordPageTestDown)});

    // System 2, violin: ledger lines above and below, with all head values.
    Row(1, 0, 0,
        {Spec(4, {-1}, kChordPageTestUp), Spec(4, {-3}, kChordPageTestUp), Spec(4, {-6}, kChordPageTestUp),
         Spec(2, {-2}, kChordPageTestUp)});
    Row(1, 1, 0,
        {Spec(4, {11}, kChordPageTestDown), Spec(4, {13}, kChordPageTestDown),
         Spec(4, {16}, kChordPageTestDown), Spec(1, {14}, kChordPageTestUp)});
    Row(1, 2, 0,
        {Spec(8, {-4, -2, 0}, kChordPageTestUp), Spec(8, {12, 14, 16}, kChordPageTestDown),
         Spec(11, {12}, kChordPageTestUp), Spec(11, {-2}, kChordPageTestUp)});
    // Grace notes, slashed and plain, before main notes.
    Row(1, 3, 0,
        {Grace(8, {7}, kChordPageTestUp, true), Spec(4, {6}, kChordPageTestUp),
         Grace(16, {9}, kChordPageTestUp, false), Spec(4, {8}, kChordPageTestDown),
         Grace(8, {3}, kChordPageTestDown, true)});
    // Piano: a chord from the bass staff into the treble staff on one stem.
    ChordSpec cross = Spec(4, {2, 4}, kChordPageTestUp);
    cross.crossStaff = 1;
    cross.crossSteps = {1};
    Row(1, 0, 2, {cross});
    Row(1, 1, 1,
        {Spec(64, {3}, kChordPageTestUp), Spec(64, {9}, kChordPageTestDown), Spec(128, {4}, kChordPageTestUp),
         Spec(128, {8}, kChordPageTestDown)});

    // An arpeggio before a spread chord, and dynamics under the staves.
    Measure* spreadMeasure = score->MeasuresOf(0).at(2);
    for (auto [x, direction] :
         {std::pair<int32_t, uint8_t>{300, kChordPageTestUp}, {700, kChordPageTestDown}}) {
        ChordSpec spread = Spec(2, {1, 3, 5, 8}, direction);
        spread.docStaff = 1;
        spread.x = x;
        chords.push_back(score->Chord(&port, spreadMeasure, spread));
        MeasureStaffMeasStaffSymRel::Link(score->MeasureStaffAt(spreadMeasure, 1),
                                          new Arpeggio(Glyph("_Arpeggio_"), x - 120, -500, x - 120, 4500));
    }
    const std::pair<int, const char*> marks[] = {{0, "Dpp"}, {1, "DF"}, {2, "Dsfz"}, {3, "Dffff"}};
    for (auto [measure, name] : marks)
        MeasureStaffMeasStaffSymRel::InsertOrdered(score->MeasureStaffAt(score->MeasuresOf(0).at(measure), 0),
                                                   new Dinamiche(Glyph(name), 450, 7000));

    Page* page = score->PageAt(0);
    WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
    sheet.SetPage(page);
    SetDrawContext(&port, score->GetDocument(), page, &sheet);
    surface.Clear();
    DrawPage();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/chord-page.png"));

    // The page passes filed every chord with its bounds.
    for (ChordSymbol* chordSymbol : chords)
        EXPECT_TRUE(sheet.Contains(chordSymbol));
    // Every chord, arpeggio and dynamics mark shows where it is laid out.
    EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, VoiceSymbolsOf(page)), std::vector<std::string>{});
    EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, GlyphStaffSymbolsOf(page)), std::vector<std::string>{});
}

} // namespace
