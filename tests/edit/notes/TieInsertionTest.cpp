// The tie-building operations: which note follows which in a voice, making a
// tie with its shape, finding it between two notes, and deleting it with the
// handle a window shows for it.
#include "edit/notes/TieInsertion.h"
#include "edit/delete/DeletionScore.h"
#include "model/marks/MarkValue.h"
#include "model/marks/ShownHandles.h"
#include "model/marks/TieValue.h"
#include "model/structure/document/Voice.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

namespace {

class TieInsertionTest : public DeletionScore {
protected:
    Note* NoteAt(int measure, int32_t x, int16_t step, bool grace = false) {
        ChordSpec spec;
        spec.x = x;
        spec.steps = {step};
        spec.grace = grace;
        if (grace) spec.value = 8;
        return score->Chord(&port, At(measure), spec)->FirstStem()->FirstNote();
    }
    static int Marks(Note* note) {
        int count = 0;
        for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
            count += dynamic_cast<MarkValue*>(attribute) != nullptr;
        return count;
    }
};

TEST_F(TieInsertionTest, TheNextChordOrRestOfTheVoiceFollows) {
    Note* a = NoteAt(0, 100, 5);
    Note* b = NoteAt(0, 300, 5);
    Rest(0, 500);
    Note* c = NoteAt(0, 700, 5);
    Note* grace = NoteAt(0, 800, 3, true);
    Note* d = NoteAt(0, 900, 5);
    Note* e = NoteAt(1, 100, 5);
    Note* f = NoteAt(1, 500, 5);
    Note* g = NoteAt(2, 100, 5);
    EXPECT_TRUE(FollowsInVoice(a, b));
    EXPECT_FALSE(FollowsInVoice(b, a));
    EXPECT_FALSE(FollowsInVoice(b, c)); // a rest between
    EXPECT_FALSE(FollowsInVoice(c, d)); // a grace chord between
    EXPECT_TRUE(FollowsInVoice(c, grace));
    EXPECT_TRUE(FollowsInVoice(d, e)); // the last chord of a measure, the first of the next
    EXPECT_FALSE(FollowsInVoice(d, f));
    EXPECT_TRUE(FollowsInVoice(f, g));  // across the system break
    EXPECT_FALSE(FollowsInVoice(d, g)); // two measures apart
    // A next measure without the voice has nothing that follows.
    InStep([&] {
        Voice* voice = score->VoiceAt(At(1), 0);
        std::vector<VoiceSymbol*> symbols;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            symbols.push_back(symbol);
        for (VoiceSymbol* symbol : symbols)
            VoiceVoiceSymbolRel::Unlink(symbol);
        MeasureStaffVoiceRel::Unlink(Cell(1), voice);
    });
    EXPECT_FALSE(FollowsInVoice(d, e));
}

TEST_F(TieInsertionTest, PartnersShareStepAndAlteration) {
    Note* a = NoteAt(0, 200, 5);
    Note* b = NoteAt(0, 500, 5);
    Note* c = NoteAt(0, 800, 6);
    EXPECT_TRUE(SamePitchAndAccidental(&port, a, b));
    EXPECT_FALSE(SamePitchAndAccidental(&port, a, c));
    InStep([&] { b->SetAccidentalCode(1); });
    EXPECT_FALSE(SamePitchAndAccidental(&port, a, b));
}

TEST_F(TieInsertionTest, ATieIsMadeShapedFoundAndDeletedWithItsHandle) {
    static std::vector<TieValue*> removed;
    removed.clear();
    ShownHandles::Install({[](TieValue* tie) { removed.push_back(tie); }, nullptr, nullptr});
    Note* a = NoteAt(0, 200, 3);
    Note* b = NoteAt(0, 500, 3);
    Note* c = NoteAt(0, 800, 3);
    MarkValue *m1 = nullptr, *m2 = nullptr;
    TieValue* tie = nullptr;
    InStep([&] {
        tie = CreateTie(a, b, m1, m2, TieValue::kBelow);
        SetTieShape(m1, m2, 750);
    });
    EXPECT_EQ(TieValueMarkValueRel::GetTieValue(m1), tie);
    EXPECT_EQ(tie->FirstNote(), a);
    EXPECT_EQ(tie->LastNote(), b);
    EXPECT_EQ(m1->GetStoredMeasure(), At(0));
    EXPECT_EQ(tie->GetDirection(), TieValue::kBelow);
    EXPECT_EQ(tie->GetThickness(), 10);
    // Five lines: 4000 thousandths high, less half a line space per step above the bottom line.
    EXPECT_EQ(tie->GetStart(), (Point{0, 4000 - 500 * 2}));
    EXPECT_EQ(tie->GetEnd(), (Point{0, 3000}));
    EXPECT_EQ(tie->GetOffset(), (Point{0, 750}));
    EXPECT_EQ(Fault(), "");
    const std::vector<uint8_t> tied = SaveBytes();

    MarkValue *f1 = nullptr, *f2 = nullptr;
    EXPECT_TRUE(FindTieBetween(b, a, f1, f2));
    EXPECT_EQ(f1, m2);
    EXPECT_EQ(f2, m1);
    EXPECT_FALSE(FindTieBetween(a, c, f1, f2));
    EXPECT_DEATH(FindTieBetween(a, a, f1, f2), "n1 && n2 && n1 != n2");

    InStep([&] { DeleteTie(m1, m2); });
    EXPECT_EQ(removed, std::vector<TieValue*>{tie});
    EXPECT_EQ(Marks(a) + Marks(b), 0);
    EXPECT_EQ(Fault(), "");
    Manager().Undo();
    EXPECT_EQ(Marks(a) + Marks(b), 2);
    EXPECT_TRUE(SaveBytes() == tied);
    ShownHandles::Install({});
}

} // namespace
