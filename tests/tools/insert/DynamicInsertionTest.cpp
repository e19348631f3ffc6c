// Dynamics marks placed with a click through the dispatcher: the mark among
// its measure staff's symbols in order of x, and the velocity of the dynamic
// it shows given to the notes of the chords it comes to govern (at and after
// it, up to the staff's next mark that sets a velocity), across measures and
// systems; Undo takes it back byte for byte.
#include "tools/insert/DynamicInsertion.h"

#include "edit/delete/MarkDeletion.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/DynamicsKinds.h"
#include "model/notes/NoteOn.h"
#include "model/notes/SoundEventUpkeep.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "support/SymbolClickWindow.h"
#include "tools/drag/DragSession.h"
#include "tools/drag/MarkDrags.h"
#include "tools/drag/MeasureUnits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kDocStaff = 2;     // the bass staff, empty in the built page
constexpr int kMeasureCount = 4; // two per system, two systems
constexpr int32_t kChordXs[] = {200, 500, 800};
constexpr int16_t kScore = NoteOn::kScoreVelocity;
constexpr int16_t kPianissimo = 3;
constexpr int16_t kPiano = 4;
constexpr int16_t kFortissimo = 8;
constexpr int16_t kSforzando = 15;

class DynamicInsertionTest : public SymbolClickWindowTest {
protected:
    void SetUp() override {
        SymbolClickWindowTest::SetUp();
        GraphicPort* port = window->GetPort();
        DocumentPreferencesRel::Link(score->GetDocument(), new AuxNotePref(AuxNotePref::NewDocumentValues()));
        for (int m = 0; m < kMeasureCount; ++m)
            for (int32_t x : kChordXs) {
                ChordSpec spec;
                spec.docStaff = kDocStaff;
                spec.x = x;
                spec.steps = {3, 5};
                ChordSymbol* chord = score->Chord(port, MeasureAt(m), spec);
                for (GenericNote* note : NotesOf(chord))
                    SoundEventUpkeep::AttachNoteEvents(
                        note, MeasureAt(m), {1, 0}, {2, 0},
                        {score->DocStaffAt(kDocStaff), nullptr, 48, false, false});
                chords.push_back(chord);
            }
        window->Redraw();
        window->ClearUndo();
    }
    // Measures of the staff in score order: 0, 1 in the first system, 2, 3 in the second.
    Measure* MeasureAt(int m) const { return score->MeasuresOf(m / 2).at(m % 2); }
    MeasureStaff* Cell(int m) const { return score->MeasureStaffAt(MeasureAt(m), kDocStaff); }
    void ClickDynamic(int16_t kind, int m, int32_t x) {
        Click(kToolDynamics, kind, AtMeasurePoint(m / 2, m % 2, kDocStaff, x, 5000));
    }
    void Mark(int16_t kind, int m, int32_t x) {
        score->Dynamics(window->GetPort(), MeasureAt(m), kDocStaff, kind, x, 5000);
    }
    int16_t Velocity(int16_t kind) const { return DynamicVelocity(score->GetDocument(), kind); }
    // The velocity of every chord, three per measure, when both its notes agree (else -2).
    std::vector<int16_t> Velocities() const {
        std::vector<int16_t> velocities;
        for (ChordSymbol* chord : chords) {
            std::vector<int16_t> each;
            for (GenericNote* note : NotesOf(chord))
                each.push_back(SoundEventUpkeep::FindNoteOn(note)->GetVelocity());
            velocities.push_back(each.size() == 2 && each[0] == each[1] ? each[0] : int16_t(-2));
        }
        return velocities;
    }
    std::vector<int32_t> MarkXs(int m) const {
        std::vector<int32_t> xs;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(Cell(m)))
            if (auto* mark = dynamic_cast<Dinamiche*>(symbol)) {
                Point at;
                mark->GetOffset(at);
                xs.push_back(at.h);
            }
        return xs;
    }

    Dinamiche* MarkIn(int m) const {
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(Cell(m)))
            if (auto* mark = dynamic_cast<Dinamiche*>(symbol)) return mark;
        return nullptr;
    }
    // Drags the mark by thousandths of its measure's usable width and page units down.
    void DragMark(Dinamiche* mark, int m, int32_t dx, int32_t dy, bool cancel = false) {
        const int32_t usable = MeasureUnits::Usable(window->GetPort(), MeasureAt(m),
                                                    score->StaffAt(m / 2, kDocStaff)->GetLineSpace());
        const Point at = MiddleOf(mark);
        StartDinamicheDrag(window->GetPort(), window.get(), mark, at.h, at.v);
        ASSERT_NE(DragSession::Active(), nullptr);
        DragSession::Active()->PointerMoved(at.h + usable * dx / 1000, at.v + dy);
        if (cancel)
            DragSession::Cancel(false);
        else
            DragSession::Release();
    }

    std::vector<ChordSymbol*> chords;
};

} // namespace

TEST(DynamicKindsTest, EachKindSoundsWithTheVelocityOfTheDynamicItsGlyphShows) {
    struct Case {
        int16_t kind;
        const char* glyph;
        int entry; // 1 pppp, 2 ppp, 3 pp, 4 p, 5 mp, 6 sf, 7 mf, 8 f, 9 ff, 10 fff, 11 ffff, 12 rf
    };
    const Case cases[] = {
        {1, "Dpppp", 1},  {2, "Dppp", 2},   {3, "Dpp", 3},  {4, "Dp", 4},    {5, "DP", 5},
        {6, "DF", 7},     {7, "Df", 8},     {8, "Dff", 9},  {9, "Dfff", 10}, {10, "Dffff", 11},
        {11, "DS", 6},    {12, "Dfz", 12},  {13, "Dfp", 0}, {14, "Dfpp", 0}, {15, "Dsfz", 0},
        {16, "Dsffz", 0}, {17, "Dsfpp", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glyph);
        EXPECT_EQ(DynamicGlyphName(c.kind), c.glyph);
        EXPECT_EQ(DynamicsKinds::VelocityEntry(c.kind), c.entry);
    }
    EXPECT_EQ(DynamicGlyphName(0), "");
    EXPECT_EQ(DynamicGlyphName(18), "");
}

// Every dynamic of the document's list gets a velocity of its own, so that a
// kind read from the wrong entry shows (sf and ffff are both 127 by default).
TEST_F(DynamicInsertionTest, TheVelocityOfAKindIsTheDocumentsValueForItsDynamic) {
    auto* record = DocumentPreferencesRel::Get<AuxNotePref>(score->GetDocument());
    // pppp, ppp, pp, p, mp, sf, mf, f, ff, fff, ffff, rf
    record->SetVelocities({11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22});
    struct Case {
        int16_t kind;
        int16_t velocity;
    };
    const Case cases[] = {{1, 11}, {2, 12}, {3, 13},  {4, 14},  {5, 15},  {6, 17},  {7, 18},
                          {8, 19}, {9, 20}, {10, 21}, {11, 16}, {12, 22}, {13, -1}, {17, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(Velocity(c.kind), c.velocity) << c.kind;
}

TEST_F(DynamicInsertionTest, AMarkSetsTheChordsAfterItUpToTheNextMarkOfTheStaff) {
    Mark(kFortissimo, 3, 500); // the next mark: the middle of the last measure
    const std::vector<uint8_t> before = SaveBytes();
    ClickDynamic(kPiano, 1, 350);
    const int16_t p = Velocity(kPiano);
    const std::vector<int16_t> expected = {kScore, kScore, kScore, kScore, p, p, p, p, p, p, kScore, kScore};
    EXPECT_EQ(Velocities(), expected);
    EXPECT_EQ(MarkXs(1).size(), 1u);
    window->Undo();
    EXPECT_EQ(SaveBytes(), before);
    EXPECT_EQ(Velocities(), std::vector<int16_t>(12, kScore));
}

TEST_F(DynamicInsertionTest, AMarkAfterTheLastOneSetsEveryChordToTheEndOfTheStaff) {
    Mark(kFortissimo, 0, 100);
    ClickDynamic(kPiano, 2, 600);
    const int16_t p = Velocity(kPiano);
    const std::vector<int16_t> expected = {kScore, kScore, kScore, kScore, kScore, kScore,
                                           kScore, kScore, p,      p,      p,      p};
    EXPECT_EQ(Velocities(), expected);
}

TEST_F(DynamicInsertionTest, AMarkBetweenTwoMarksOfAMeasureSetsOnlyTheChordsBetweenItAndTheNext) {
    Mark(kFortissimo, 0, 100);
    Mark(kFortissimo, 0, 900);
    ClickDynamic(kPiano, 0, 350);
    const int16_t p = Velocity(kPiano);
    std::vector<int16_t> expected(12, kScore);
    expected[1] = expected[2] = p;
    EXPECT_EQ(Velocities(), expected);
    const std::vector<int32_t> xs = MarkXs(0);
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_TRUE(xs[0] < xs[1] && xs[1] < xs[2]);
}

// A mark written under a chord governs that chord; the chord under the next
// mark stays with the next mark and keeps its velocity.
TEST_F(DynamicInsertionTest, AChordUnderTheMarkTakesItsVelocityAndOneUnderTheNextMarkKeepsItsOwn) {
    Mark(kFortissimo, 1, 800);
    ClickDynamic(kPiano, 0, 500);
    ASSERT_EQ(MarkXs(0), std::vector<int32_t>{500});
    const int16_t p = Velocity(kPiano);
    std::vector<int16_t> expected(12, kScore);
    expected[1] = expected[2] = expected[3] = expected[4] = p;
    EXPECT_EQ(Velocities(), expected);
}

TEST_F(DynamicInsertionTest, AMarkDraggedElsewhereTakesItsVelocityAlongAndTheNotesItLeftFollowTheMarkBefore) {
    const int16_t p = Velocity(kPiano);
    const int16_t ff = Velocity(kFortissimo);
    const int16_t s = kScore;
    struct Case {
        std::string what;
        std::vector<std::pair<int, int32_t>> fortissimo; // (measure, x) of the other marks
        int m;                                           // where the piano mark is placed
        int32_t x, dx, dy;                               // and how far it is dragged
        std::vector<int16_t> expected;
    };
    const std::vector<Case> cases = {
        {"into the next system: the notes left go back to the score's velocity",
         {},
         1,
         350,
         800,
         0,
         {s, s, s, s, s, s, p, p, p, p, p, p}},
        {"to the right within its measure: the chord passed follows the mark before",
         {{0, 100}},
         1,
         350,
         300,
         0,
         {ff, ff, ff, ff, ff, p, p, p, p, p, p, p}},
        {"to the left over chords: they take its velocity",
         {{0, 100}},
         2,
         500,
         -400,
         0,
         {ff, ff, ff, ff, ff, ff, p, p, p, p, p, p}},
        {"to the left past the mark before: the notes left follow that mark, the chord under it included",
         {{2, 500}},
         3,
         600,
         -1500,
         0,
         {s, s, s, s, s, s, p, ff, ff, ff, ff, ff}},
        {"up or down only: nothing changes", {}, 1, 350, 0, 400, {s, s, s, s, p, p, p, p, p, p, p, p}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [m, x] : c.fortissimo)
            ClickDynamic(kFortissimo, m, x);
        ClickDynamic(kPiano, c.m, c.x);
        Dinamiche* mark = nullptr;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(Cell(c.m)))
            if (auto* each = dynamic_cast<Dinamiche*>(symbol))
                if (DynamicsKinds::KindOfGlyph(each->GetGlyph()->GetName()) == kPiano) mark = each;
        ASSERT_NE(mark, nullptr);
        window->ClearUndo();
        const std::vector<uint8_t> before = SaveBytes();
        const std::vector<int16_t> placed = Velocities();
        DragMark(mark, c.m, c.dx, c.dy, true);
        EXPECT_EQ(SaveBytes(), before) << "Escape";
        DragMark(mark, c.m, c.dx, c.dy);
        EXPECT_EQ(Velocities(), c.expected);
        const std::vector<uint8_t> after = SaveBytes();
        window->Undo();
        EXPECT_EQ(SaveBytes(), before);
        EXPECT_EQ(Velocities(), placed);
        window->Redo();
        EXPECT_EQ(SaveBytes(), after);
        // Back to the unmarked staff for the next case.
        window->Undo();
        window->ClearUndo();
        InStep([&] {
            for (int m = 0; m < kMeasureCount; ++m)
                while (Dinamiche* each = MarkIn(m))
                    DeleteDinamiche(window->GetSheet(), score->GetDocument(), each);
            for (ChordSymbol* chord : chords)
                for (GenericNote* note : NotesOf(chord))
                    PlaybackUpkeep::SetNoteVelocity(note, kScore);
        });
        EXPECT_EQ(Velocities(), std::vector<int16_t>(12, kScore));
    }
}

TEST_F(DynamicInsertionTest, KindsWithoutAVelocityOnlyPlaceTheMark) {
    ClickDynamic(kSforzando, 0, 100);
    EXPECT_EQ(Velocities(), std::vector<int16_t>(12, kScore));
    EXPECT_EQ(MarkXs(0).size(), 1u);
}

TEST_F(DynamicInsertionTest, MarksStandInOrderOfXWhateverTheOrderOfTheClicks) {
    ClickDynamic(kPiano, 0, 700);
    ClickDynamic(kFortissimo, 0, 300);
    ClickDynamic(kPianissimo, 0, 400);
    const std::vector<int32_t> xs = MarkXs(0);
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_TRUE(xs[0] < xs[1] && xs[1] < xs[2]);
    // Each chord sounds as the mark before it.
    const std::vector<int16_t> got = Velocities();
    EXPECT_EQ(got[0], kScore);
    EXPECT_EQ(got[1], Velocity(kPianissimo));
    EXPECT_EQ(got[2], Velocity(kPiano));
}
