// The context that a note's attributes read: the note's staff, stem and
// measure, and the anchor point from which their placement tables measure.
#include "model/notes/NoteAttributeContext.h"
#include "ChordFixture.h"
#include "model/notes/Note.h"
#include "model/notes/NoteAttribute.h"
#include "model/notes/Stem.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/RelationObjects.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

#include <gtest/gtest.h>

namespace {

// Each test builds a chord through the fixture, hangs an attribute on one of its notes and lets
// SetNoteAttributeContext find its way from that attribute to the note, stem and staff around it.
class NoteAttributeContextTest : public ChordFixture {
protected:
    // The link is what matters here: the attribute carries no placement of its own, and the
    // context is reached from it through the note it is linked to.
    NoteAttribute* AttributeOn(Note* note) {
        auto* attribute = New<NoteAttribute>();
        GenericNoteAttributeRel::Link(note, attribute);
        return attribute;
    }
};

TEST_F(NoteAttributeContextTest, TheContextHoldsTheNotesPlaceAndAnchor) {
    for (const char* head : {"Quarto", "LosangaVuota", "Croce", "Custom"}) {
        for (uint8_t direction : {Stem::kUp, Stem::kDown}) {
            ChordSpec spec;
            spec.steps = {3};
            spec.direction = direction;
            ChordSymbol* chordSymbol = Chord(spec, 1);
            Stem* stem = chordSymbol->FirstStem();
            Note* note = stem->FirstNote();
            // The head is replaced before the context is set, so the anchor is worked out with the
            // new shape in place.
            note->SetHead(AcquireFontSymbol(&port, score->GetDocument(), head));
            ASSERT_TRUE(SetNoteAttributeContext(AttributeOn(note), &port));
            // The context is one shared object that SetNoteAttributeContext fills, so it has to be
            // read after that call.
            const NoteAttributeContext& c = NoteAttributeContext::Current();
            EXPECT_EQ(c.note, note);
            EXPECT_EQ(c.stem, stem);
            EXPECT_EQ(c.staff, StaffOf(0));
            EXPECT_EQ(c.measure, MeasureAt(1));
            EXPECT_EQ(c.system, TheSystem());
            EXPECT_EQ(c.page, score->PageAt(0));
            EXPECT_EQ(c.measureLeft, MeasureAt(1)->GetLeft());
            EXPECT_EQ(c.measureWidth, MeasureAt(1)->GetWidth());
            // Heights grow downward from the staff's top line. Step 3 lies two half spaces above
            // the bottom line, so its centre is 400 - 2 * 50 = 300.
            EXPECT_EQ(std::vector<int>({c.staffTop, c.staffBottom, c.lineSpace, c.step}),
                      std::vector<int>({0, 400, 100, 3}));
            // Whatever the head's shape: the centre of step 3, the second line.
            EXPECT_EQ(c.anchor.v, 300) << head;
            // At the stem line.
            EXPECT_EQ(c.anchor.h, stem->ComputeOrigin(&port).h) << head;
        }
    }
}

TEST_F(NoteAttributeContextTest, ANoteOutsideAVoiceGivesNoContext) {
    ChordSymbol* chordSymbol = Chord(ChordSpec{});
    Note* note = chordSymbol->FirstStem()->FirstNote();
    NoteAttribute* attribute = AttributeOn(note);
    TypedCursor<RelationWalk<ChordSymbolChordRel>> chords(chordSymbol);
    // The attribute is linked to its note first and the chord leaves its voice afterwards, so the
    // missing voice is what makes the call fail.
    VoiceVoiceSymbolRel::Unlink(AsVoiceSymbol(chords.Next()));
    EXPECT_FALSE(SetNoteAttributeContext(attribute, &port));
    // After a failure the current context holds a null note, so nothing left from an earlier
    // attribute can be mistaken for this one.
    EXPECT_EQ(NoteAttributeContext::Current().note, nullptr);
}

} // namespace
