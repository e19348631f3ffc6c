// The accidental palette's click: the note under the point gets the
// accidental, the point handed over system-relative; no note, no change.
#include "tools/insert/AccidentalInsertion.h"
#include "edit/notes/NoteAccidentals.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/Accident.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// FindAt is a free function without state of its own, so its answer and the point it was given
// pass through these globals.
Note* gUnderPoint = nullptr;
int32_t gPageX = 0, gPageY = 0;

// The point is recorded before the answer is given, so a call that finds no note can still be
// checked for its coordinates.
Note* FindAt(WindowZuna*, GraphicPort*, int32_t x, int32_t y) {
    gPageX = x;
    gPageY = y;
    return gUnderPoint;
}

class AccidentalInsertionTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        score.emplace().Pages({1}).AllPreferences(&port).Staves(&port).Measures(1);
        SetAccidentalNoteFinder(&FindAt);
    }
    void TearDown() override {
        // The finder outlives the test object unless it is taken out here, and gUnderPoint would
        // keep pointing at a note of a score that is gone.
        SetAccidentalNoteFinder(nullptr);
        gUnderPoint = nullptr;
        ScoreFixture::TearDown();
    }

    RecordingPort port;
    std::optional<ScoreBuilder> score;
};

TEST_F(AccidentalInsertionTest, TheNoteUnderThePointGetsTheAccidental) {
    ChordSpec spec;
    spec.steps = {4};
    auto* chord =
        static_cast<Chords*>(ScoreBuilder::ChordOf(score->Chord(&port, score->MeasuresOf(0).at(0), spec)));
    Note* note = nullptr;
    // The loop keeps the last note it meets, which is the chord's only one because the spec has a
    // single step.
    for (GenericNote* each : Children<ChordNoteRel>(chord))
        note = static_cast<Note*>(each);
    Page* page = score->PageAt(0);
    System* system = score->SystemAt(0, 0);

    // With gUnderPoint still null the call reports false, yet the finder has been asked: 10 gains
    // the page's left margin and 20 the system's top.
    EXPECT_FALSE(InsertAccidentalAtPoint(nullptr, &port, page, system, 10, 20, "_Bemolle_"));
    EXPECT_EQ(gPageX, 10 + DrawContextGeometry::PageLeftMargin(page));
    EXPECT_EQ(gPageY, 20 + system->GetTop());

    gUnderPoint = note;
    // The same point now hits. Taking the flat off later also returns true, so the result tells
    // that a note was reached, not that a sign was added.
    EXPECT_TRUE(InsertAccidentalAtPoint(nullptr, &port, page, system, 10, 20, "_Bemolle_"));
    EXPECT_EQ(note->GetAccidentalCode(), 2);
    ASSERT_NE(FindNoteAccidental(note), nullptr);
    EXPECT_EQ(std::string(FindNoteAccidental(note)->GetGlyph()->GetName()), "#b");
    // The same flat again takes it off.
    EXPECT_TRUE(InsertAccidentalAtPoint(nullptr, &port, page, system, 10, 20, "_Bemolle_"));
    EXPECT_EQ(FindNoteAccidental(note), nullptr);
}

} // namespace
