// Voices laid out in proportion to their durations, with room for grace
// notes and accidentals, and the re-spacing of a range of measures.
#include "edit/notes/VoiceRespacing.h"
#include "display/PageDrawContext.h"
#include "display/WindowSheet.h"
#include "edit/MeasureHeaderWidth.h"
#include "model/notes/Accident.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/notes/VoiceSymbolContext.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NoteLayoutSettings.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/staves/Staff.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

class VoiceRespacingTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        savedPage = gPageLayout;
        savedNotes = gNoteLayout;
        gPageLayout.meterNoteGap = 0;
        gPageLayout.noteBarlineGap = 0;
        gNoteLayout.spacingGuard = 0;
        score.emplace().Pages({2}).Preferences().Staves(&port).Measures(3);
        measure = score->MeasuresOf(0).at(0);
    }
    // Measures four times as wide, in which grace notes laid out by the
    // durations stand clear of the notes around them; `perSystem` to a system.
    void Widen(int perSystem = 3) {
        score.emplace()
            .SystemWidth(4 * ScoreBuilder::kSystemWidth)
            .Pages({2})
            .Preferences()
            .Staves(&port)
            .Measures(perSystem);
        measure = score->MeasuresOf(0).at(0);
    }
    // What the chord inks, without the room its bounds keep beside the stem
    // for clicks and redraws.
    Rect Drawn(ChordSymbol* chordSymbol) { return chordSymbol->GetInkBounds(&port); }
    void TearDown() override {
        gPageLayout = savedPage;
        gNoteLayout = savedNotes;
        ScoreFixture::TearDown();
    }
    // A chord of voice 1 of the staff, standing at 999 until it is laid out.
    ChordSymbol* Chord(uint8_t value, int32_t x = 999, bool grace = false, int docStaff = 0,
                       Measure* in = nullptr) {
        ChordSpec spec;
        spec.value = value;
        spec.x = x;
        spec.grace = grace;
        spec.docStaff = docStaff;
        return score->Chord(&port, in ? in : measure, spec);
    }
    Pause* Rest(uint8_t value, int32_t x) {
        RestSpec spec;
        spec.value = value;
        spec.x = x;
        return score->Rest(&port, measure, spec);
    }
    static void Sharp(ChordSymbol* chordSymbol, int32_t offset) {
        auto* chord = static_cast<Chords*>(ScoreBuilder::ChordOf(chordSymbol));
        for (GenericNote* note : Children<ChordNoteRel>(chord))
            GenericNoteAttributeRel::Link(note, new Accident(offset, 0, nullptr));
    }
    static int32_t X(ChordSymbol* chordSymbol) { return chordSymbol->FirstStem()->GetPlacement().x; }
    Voice* VoiceOne(Measure* in = nullptr) { return score->VoiceAt(in ? in : measure, 0); }

    PageLayoutSettings savedPage;
    NoteLayoutSettings savedNotes;
    RecordingPort port;
    std::optional<ScoreBuilder> score;
    Measure* measure = nullptr;
};

TEST_F(VoiceRespacingTest, QuartersShareTheWidthLeftBeforeTheLastNoteGap) {
    gPageLayout.noteBarlineGap = 100;
    std::vector<ChordSymbol*> chords;
    for (int32_t x : {10, 20, 30, 40})
        chords.push_back(Chord(4, x));
    const int32_t lengthBefore = chords[1]->FirstStem()->GetLength();
    RespaceVoice(&port, VoiceOne());
    EXPECT_EQ(X(chords[0]), 0);
    EXPECT_EQ(X(chords[1]), 225);
    EXPECT_EQ(X(chords[2]), 450);
    EXPECT_EQ(X(chords[3]), 675);
    EXPECT_EQ(chords[1]->FirstStem()->GetLength(), lengthBefore); // the free end stays
}

TEST_F(VoiceRespacingTest, AnOverfullVoiceIsSqueezedIntoTheMeasure) {
    std::vector<ChordSymbol*> chords;
    for (int32_t x : {10, 20, 30, 40, 50})
        chords.push_back(Chord(4, x));
    RespaceVoice(&port, VoiceOne());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(X(chords[i]), 200 * i);
}

// A whole rest alone in its voice is centred; among other chords and rests
// of its voice it takes its running place, as the other rests do, so that
// it stands right of what plays before it.
TEST_F(VoiceRespacingTest, AWholeRestAloneIsCentredAndRestsAmongChordsTakeTheRunningPlace) {
    measure->SetBeats(3);
    Pause* whole = Rest(1, 10);
    RespaceVoice(&port, VoiceOne());
    // In the middle of the measure, its ink centred there.
    EXPECT_NEAR(whole->GetOffset().h, 500, 10);
    ChordSymbol* quarter = Chord(4, 5);
    Pause* half = Rest(2, 20);
    RespaceVoice(&port, VoiceOne());
    EXPECT_EQ(X(quarter), 0);
    // The voice runs quarter, half (x 20), whole (x 500): 1.75 wholes
    // squeezed into 3/4; the half follows the quarter's share, the whole
    // rest the half's after it.
    EXPECT_EQ(half->GetOffset().h, int32_t(1000 * 0.25 / 1.75));
    EXPECT_EQ(whole->GetOffset().h, int32_t(1000 * 0.25 / 1.75) + int32_t(1000 * 0.5 / 1.75));
}

struct AccidentalCase {
    uint8_t guard;
    int32_t offset;
    int32_t distance;
};

TEST_F(VoiceRespacingTest, AChordMovesRightForItsAccidentalsWhenTheSwitchIsSet) {
    const AccidentalCase cases[] = {{1, -300, 62}, {1, -700, 70}, {0, -700, 62}, {1, 0, 100}};
    for (const AccidentalCase& c : cases) {
        score.emplace().Pages({1}).Preferences().Staves(&port).Measures(1);
        measure = score->MeasuresOf(0).at(0);
        gNoteLayout.spacingGuard = c.guard;
        ChordSymbol* sixteenth = Chord(16, 10);
        ChordSymbol* sharp = Chord(4, 20);
        Sharp(sharp, c.offset);
        RespaceVoice(&port, VoiceOne());
        EXPECT_EQ(X(sharp) - X(sixteenth), c.distance) << c.offset;
    }
}

TEST_F(VoiceRespacingTest, GraceNotesOpeningAMeasureStandBeforeTheFirstNote) {
    Widen();
    gPageLayout.meterNoteGap = 80;
    ChordSymbol* first = Chord(8, 1, true);
    ChordSymbol* second = Chord(8, 2, true);
    ChordSymbol* main = Chord(4, 3);
    ChordSymbol* next = Chord(4, 4);
    RespaceVoice(&port, VoiceOne());
    // In order and clear of each other; the first note makes room for them,
    // and the next stands its quarter's share after it, made smaller by no
    // more than the first note moved.
    EXPECT_GE(X(first), 0);
    EXPECT_LT(X(first), X(second));
    EXPECT_LT(X(second), X(main));
    EXPECT_LE(Drawn(first).right, Drawn(second).left);
    EXPECT_LE(Drawn(second).right, Drawn(main).left);
    EXPECT_LE(X(next) - X(main), 250);
    EXPECT_GE(X(next) - X(main), 250 - X(main));
}

TEST_F(VoiceRespacingTest, AChordAccidentalRoomComesFromItsLastAccidental) {
    ChordSpec spec;
    spec.steps = {1, 5};
    ChordSymbol* chordSymbol = score->Chord(&port, measure, spec);
    auto* chord = static_cast<Chords*>(ScoreBuilder::ChordOf(chordSymbol));
    EXPECT_EQ(ChordAccidentalRoom(chord), 0);
    std::vector<GenericNote*> notes;
    for (GenericNote* note : Children<ChordNoteRel>(chord))
        notes.push_back(note);
    GenericNoteAttributeRel::Link(notes.at(0), new Accident(-900, 0, nullptr));
    GenericNoteAttributeRel::Link(notes.at(1), new Accident(-200, 0, nullptr));
    EXPECT_EQ(ChordAccidentalRoom(chord), 20); // the last note's, not the widest
}

TEST_F(VoiceRespacingTest, AStemAcrossStavesKeepsItsDistanceAfterTheOtherVoice) {
    Chord(4, 100, false, 1); // the lower staff's voice: a chord at 100 first
    ChordSpec spec;
    spec.x = 700;
    spec.crossStaff = 1;
    spec.crossSteps = {9};
    Stem* stem = score->Chord(&port, measure, spec)->FirstStem();
    int32_t position = 50;
    ShiftCrossStaffStem(stem, position, 0);
    EXPECT_EQ(position, 150);
    position = 300;
    ShiftCrossStaffStem(stem, position, 250);
    EXPECT_EQ(position, 300); // already after it
}

TEST_F(VoiceRespacingTest, ARangeEndingBeforeItsStartRunsToTheEnd) {
    std::vector<ChordSymbol*> chords;
    for (int system = 0; system < 2; ++system)
        for (Measure* each : score->MeasuresOf(system))
            chords.push_back(Chord(4, 900, false, 0, each));
    RespaceMeasureRange(score->GetDocument(), &port, nullptr, 1, 5, 3);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(X(chords[i]), i >= 4 ? 0 : 900) << "measure " << i + 1;
    RespaceMeasureRange(score->GetDocument(), &port, nullptr, 1, 1, 2);
    EXPECT_EQ(X(chords[0]), 0);
    EXPECT_EQ(X(chords[1]), 0);
    EXPECT_EQ(X(chords[2]), 900);
}

TEST_F(VoiceRespacingTest, GraceNotesAfterANoteShareWhatItsBodyLeavesOfItsWidth) {
    // Alone in its system: a measure narrower than its music needs has no
    // other measure to take its room from.
    Widen(1);
    ChordSymbol* quarter = Chord(4, 1);
    ChordSymbol* first = Chord(8, 2, true);
    ChordSymbol* second = Chord(8, 3, true);
    ChordSymbol* next = Chord(4, 4);
    RespaceVoice(&port, VoiceOne());
    EXPECT_EQ(X(quarter), 0);
    EXPECT_EQ(X(next), 250);
    EXPECT_GT(X(first), 0);
    EXPECT_LT(X(first), X(second));
    EXPECT_LT(X(second), 250);
    // The quarter's body, then equal steps through what it leaves of its 250.
    EXPECT_EQ(X(second) - X(first), (250 - X(first)) / 2);

    // A measure no wider than its header leaves the body no room: the grace
    // notes share the whole width the quarter earns.
    gPageLayout.meterNoteGap = measure->GetWidth() + 100; // the header's last gap

    RespaceVoice(&port, VoiceOne());
    EXPECT_EQ(X(first), 0);
    EXPECT_EQ(X(second), 125);
}

TEST_F(VoiceRespacingTest, GraceNotesAfterARestStandClearOfItsGlyph) {
    Widen();
    Pause* rest = Rest(4, 1);
    ChordSymbol* first = Chord(8, 2, true);
    ChordSymbol* second = Chord(8, 3, true);
    ChordSymbol* next = Chord(4, 4);
    // Nothing has been drawn (as when a file is imported): no drawing context
    // is filled, and respacing measures the rest by itself.
    VoiceSymbolContext::Current().Reset();
    RespaceVoice(&port, VoiceOne());
    EXPECT_EQ(rest->GetOffset().h, 0);
    EXPECT_EQ(X(next), 250);
    // The first grace note stands past the rest's glyph, the second between it
    // and the next note.
    const Rect glyph = rest->GetGlyphRect(&port, 0, measure->GetWidth(), 0);
    const int32_t room =
        measure->GetWidth() - MeasureHeaderWidth(&port, measure, score->StaffAt(0, 0)->GetLineSpace());
    ASSERT_GT(glyph.right - glyph.left, 0);
    ASSERT_GT(room, 0);
    EXPECT_GE(X(first) * room / 1000 + 1, glyph.right - glyph.left);
    EXPECT_LT(X(first), X(second));
    EXPECT_LT(X(second), 250);
}

TEST_F(VoiceRespacingTest, TheMeasureStaffIsFiledAgainOnlyWhenMoreThanTheLastSymbolMoved) {
    WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
    sheet.SetPage(score->PageAt(0));
    SetDrawContext(&port, score->GetDocument(), score->PageAt(0), &sheet);
    ChordSymbol* first = Chord(4, 0);
    ChordSymbol* last = Chord(4, 900); // just inserted: its inserter draws it
    RespaceVoice(&port, VoiceOne());
    EXPECT_EQ(X(last), 250);
    EXPECT_FALSE(sheet.Contains(first));
    Chord(4, 100); // inserted in the middle: the last one moves on
    RespaceVoice(&port, VoiceOne());
    EXPECT_EQ(X(last), 500);
    EXPECT_TRUE(sheet.Contains(first));
    EXPECT_TRUE(sheet.Contains(last));
    SetDrawContext(nullptr, nullptr, nullptr, nullptr);
}

} // namespace
