// The accidental palette reached by a click through the dispatcher, with the
// note finder and the operation that the dispatcher installs at start-up: the
// note under the point gets the sign, the same sign again takes it off, each
// click one step that Undo takes back to the very bytes before it.
#include "display/WindowSheet.h"
#include "edit/SymbolAtPoint.h"
#include "edit/ToolbarState.h"
#include "edit/notes/NoteAccidentals.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/Accident.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "port/WinPort.h"
#include "support/ClickWindow.h"
#include "tools/insert/AccidentalInsertion.h"
#include "tools/insert/ClickDispatcher.h"
#include "tools/insert/ClickEntries.h"
#include "tools/insert/PaletteToolState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int16_t kAccidentalClickTestSharpItem = 23;
constexpr int16_t kFlatItem = 24;

class AccidentalClickTest : public ClickWindowTest {
protected:
    void SetUp() override {
        ClickWindowTest::SetUp();
        ToolbarState::Install({[] { return int32_t(ToolbarState::kInsertMode); }, [] { return int16_t(1); },
                               [] { return true; }});
        ResetPaletteToolState();
        ClickEntries::Reset();
        ClickDispatcher::Create();
        SetPaletteToolKind(kToolNotes);
    }
    void TearDown() override {
        ClickDispatcher::Destroy();
        ClickEntries::Reset();
        SetAccidentalNoteFinder(nullptr);
        ToolbarState::Install({});
        ResetPaletteToolState();
        ClickWindowTest::TearDown();
    }

    // The chord symbol's note of the given order in its first stem.
    static Note* NoteOf(ChordSymbol* chordSymbol, size_t index) {
        std::vector<Note*> notes;
        for (GenericNote* note : Children<StemNoteRel>(Children<ChordSymbolStemRel>(chordSymbol).Next()))
            notes.push_back(static_cast<Note*>(note));
        return notes.at(index);
    }
    // The page y of the note's head.
    int32_t HeadY(Note* note, System* system) {
        GenericNoteCrd crd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr);
        crd.SetGenericNote(note);
        crd.SetSystem(system);
        return NoteHeadY(crd);
    }
    void ClickWith(int16_t item, int32_t x, int32_t y) {
        SetPaletteToolItem(item);
        ClickDispatcher::Instance()->DispatchPageClick(x, y, window->GetPort());
    }
    static std::string SignOf(Note* note) {
        Accident* sign = FindNoteAccidental(note);
        return sign ? std::string(sign->GetGlyph()->GetName()) : std::string();
    }
};

} // namespace

TEST_F(AccidentalClickTest, TheNoteUnderThePointTakesTheSignAndGivesItBackOnTheSecondClick) {
    Note* low = NoteOf(violinChord, 0);
    Note* high = NoteOf(violinChord, 1);
    const int32_t x = MiddleOf(violinChord).h;
    const int32_t y = HeadY(low, score->SystemAt(0, 0));
    const std::vector<uint8_t> before = SaveBytes();
    window->ClearUndo();

    ClickWith(kAccidentalClickTestSharpItem, x, y);
    EXPECT_EQ(low->GetAccidentalCode(), 1);
    EXPECT_EQ(SignOf(low), "#d");
    EXPECT_EQ(SignOf(high), ""); // the other head of the chord is left alone
    ASSERT_TRUE(window->CanUndo());
    window->Undo();
    EXPECT_EQ(SaveBytes(), before);
    EXPECT_EQ(SignOf(low), "");

    // A flat, then the same flat again: the note is back to the key's alteration.
    ClickWith(kFlatItem, x, y);
    EXPECT_EQ(low->GetAccidentalCode(), 2);
    EXPECT_EQ(SignOf(low), "#b");
    ClickWith(kFlatItem, x, y);
    EXPECT_EQ(low->GetAccidentalCode(), 0);
    EXPECT_EQ(SignOf(low), "");
    // Undo takes back the last click only: the flat is there again.
    window->Undo();
    EXPECT_EQ(SignOf(low), "#b");
}

TEST_F(AccidentalClickTest, TheBracketedSignAndTheMissesFollowThePaletteAndTheVoiceFilter) {
    Note* low = NoteOf(violinChord, 0);
    const int32_t x = MiddleOf(violinChord).h;
    const int32_t y = HeadY(low, score->SystemAt(0, 0));
    // Between the heads (farther than a quarter line space from each): no note, no step.
    window->ClearUndo();
    ClickWith(kAccidentalClickTestSharpItem, x, y - ScoreBuilder::kLineSpace / 2 - 5);
    EXPECT_EQ(SignOf(low), "");
    EXPECT_EQ(low->GetAccidentalCode(), 0);

    // With the bracket button down the sign comes in brackets.
    ToggleBracketedAccidental();
    ClickWith(kAccidentalClickTestSharpItem, x, y);
    EXPECT_EQ(low->GetAccidentalCode(), 1);
    EXPECT_EQ(SignOf(low), "#d(");
    ToggleBracketedAccidental();

    // A note of voice 2 while the filter shows voice 1 only is not reached.
    Note* hidden = NoteOf(voice2Chord, 0);
    const int32_t hiddenX = MiddleOf(voice2Chord).h;
    const int32_t hiddenY = HeadY(hidden, score->SystemAt(0, 0));
    window->GetSheet()->SetCurrentVoice(1);
    ClickWith(kAccidentalClickTestSharpItem, hiddenX, hiddenY);
    EXPECT_EQ(SignOf(hidden), "");
    window->GetSheet()->SetCurrentVoice(2);
    ClickWith(kAccidentalClickTestSharpItem, hiddenX, hiddenY);
    EXPECT_EQ(SignOf(hidden), "#d");
}
