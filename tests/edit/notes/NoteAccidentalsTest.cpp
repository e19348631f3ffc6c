// Accidentals put on notes from descriptors, toggled off, spread to the next
// note at the same step by the accidental scope, placed in columns in chords,
// their glyph names and kinds, and the ties they break.
#include "edit/notes/NoteAccidentals.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/Accident.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/Stem.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NoteLayoutSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/staves/Staff.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kNoteAccidentalsTestTrebleClef = 1;
constexpr int16_t kF = 2; // F4, the first space of the treble staff

class NoteAccidentalsTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        Build();
        savedScope = gNoteLayout.accidentalScope;
        gNoteLayout.accidentalScope = 1;
    }
    void Build() {
        score.emplace().Pages({1}).AllPreferences(&port).Staves(&port).Measures(2);
        MeasureStaffMeasStaffSymRel::Link(score->MeasureStaffAt(score->MeasuresOf(0).at(0), 0),
                                          new StaticClaf(nullptr, kNoteAccidentalsTestTrebleClef, 0, 0, 0));
    }
    void TearDown() override {
        gNoteLayout.accidentalScope = savedScope;
        ScoreFixture::TearDown();
    }
    std::vector<Note*> ChordNotes(const std::vector<int16_t>& steps, int32_t x, int measure = 0) {
        ChordSpec spec;
        spec.steps = steps;
        spec.x = x;
        auto* chord = static_cast<Chords*>(
            ScoreBuilder::ChordOf(score->Chord(&port, score->MeasuresOf(0).at(measure), spec)));
        std::vector<Note*> notes;
        for (GenericNote* note : Children<ChordNoteRel>(chord))
            notes.push_back(static_cast<Note*>(note));
        return notes;
    }
    Note* NoteAt(int16_t step, int32_t x) { return ChordNotes({step}, x).front(); }
    static std::string Sign(Note* note) {
        Accident* sign = FindNoteAccidental(note);
        return sign ? std::string(sign->GetGlyph()->GetName()) : std::string();
    }
    int Holders(const char* name) {
        FontSymbol* glyph = DocumentFontSymbolRel::Find(score->GetDocument(), name);
        return glyph ? glyph->GetRefCount() : 0;
    }

    RecordingPort port;
    std::optional<ScoreBuilder> score;
    int16_t savedScope = 1;
};

TEST_F(NoteAccidentalsTest, ASharpHoldsForTheMeasureAndTheNextFShowsANatural) {
    Note* first = NoteAt(kF, 100);
    Note* second = NoteAt(kF, 400);
    Note* third = NoteAt(kF, 700);
    uint8_t kind = 0;
    ASSERT_TRUE(SetNoteAccidental(&port, nullptr, first, "_Diesis_", kind));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(first->GetAccidentalCode(), 1);
    EXPECT_EQ(Sign(first), "#d");
    EXPECT_EQ(Sign(second), "#A");
    EXPECT_EQ(Sign(third), "");
    EXPECT_EQ(AccidentalInForce(&port, second), 1);

    // The same sharp again takes the alteration off, and the natural goes.
    SetNoteAccidental(&port, nullptr, first, "_Diesis_", kind);
    EXPECT_EQ(first->GetAccidentalCode(), 0);
    EXPECT_EQ(Sign(first), "");
    EXPECT_EQ(Sign(second), "");
    EXPECT_EQ(Holders("#d"), 0);
    EXPECT_EQ(Holders("#A"), 0);

    // An F sharp after an F sharp shows nothing.
    SetNoteAccidental(&port, nullptr, first, "_Diesis_", kind);
    SetNoteAccidental(&port, nullptr, second, "_Diesis_", kind);
    EXPECT_EQ(Sign(first), "#d");
    EXPECT_EQ(Sign(second), "");
    EXPECT_EQ(second->GetAccidentalCode(), 1);
}

TEST_F(NoteAccidentalsTest, AClefChangeBetweenTwoNotesMakesEachAnswerToItsOwnKey) {
    Note* first = NoteAt(kF, 100);
    Note* second = NoteAt(kF, 500);
    // A treble clef change between the two notes.
    MeasureStaffMeasStaffSymRel::NewMovingClaf(score->MeasureStaffAt(score->MeasuresOf(0).at(0), 0), nullptr,
                                               kNoteAccidentalsTestTrebleClef, 0, 100, 300, 0);
    uint8_t kind = 0;
    SetNoteAccidental(&port, nullptr, first, "_Diesis_", kind);
    EXPECT_EQ(Sign(first), "#d");
    // The sharp does not reach past the clef: no cancelling natural.
    EXPECT_EQ(Sign(second), "");
    EXPECT_EQ(AccidentalInForce(&port, second), 0);
    // A sharp on the second note shows although the first is sharp too.
    SetNoteAccidental(&port, nullptr, second, "_Diesis_", kind);
    EXPECT_EQ(Sign(second), "#d");
}

TEST_F(NoteAccidentalsTest, UnderTheSingleNoteScopeANaturalAfterASharpShowsItsSign) {
    gNoteLayout.accidentalScope = 2;
    Note* first = NoteAt(kF, 100);
    Note* second = NoteAt(kF, 500);
    uint8_t kind = 0;
    SetNoteAccidental(&port, nullptr, first, "_Diesis_", kind);
    EXPECT_EQ(Sign(first), "#d");
    EXPECT_EQ(Sign(second), "#A");
    // The first back to natural: the second's natural stays.
    SetNoteAccidental(&port, nullptr, first, "_Diesis_", kind);
    EXPECT_EQ(Sign(first), "");
    EXPECT_EQ(Sign(second), "#A");
}

TEST_F(NoteAccidentalsTest, ABracketedSignTogglesOnItsOwnAndKeepsTheKindItShows) {
    Note* note = NoteAt(kF, 300);
    uint8_t kind = 0;
    SetNoteAccidental(&port, nullptr, note, "_Diesis_", kind);
    SetNoteAccidental(&port, nullptr, note, "_Diesis_(", kind);
    EXPECT_EQ(Sign(note), "#d(");
    EXPECT_EQ(note->GetAccidentalCode(), 1);
    // The brackets go; the sharp that the note still sounds shows, plain.
    SetNoteAccidental(&port, nullptr, note, "_Diesis_(", kind);
    EXPECT_EQ(Sign(note), "#d");
    EXPECT_EQ(note->GetAccidentalCode(), 1);
    EXPECT_EQ(Holders("#d("), 0);
}

struct ColumnCase {
    std::vector<int16_t> steps; // from the top, as the stem lists them
    std::vector<int> columns;   // the columns left of the heads, same order
};

// Whichever order the signs come in (here from the lowest up), the highest
// stands by the heads and each lower one takes the column nearest them that
// no sign within five steps holds; each column stands further left than the
// one before it.
TEST_F(NoteAccidentalsTest, SignsOfADenseChordStandInColumnsFromTheHighestDown) {
    const ColumnCase cases[] = {
        {{5, 3, 1}, {0, 1, 2}},       // C E G added from the bottom
        {{7, 1}, {0, 0}},             // six steps apart: one column
        {{6, 5, 4, 3}, {0, 1, 2, 3}}, // a cluster
        {{9, 4, 3}, {0, 1, 0}},       // the middle is 5 steps from the top
    };
    for (const ColumnCase& c : cases) {
        Build();
        std::vector<Note*> notes = ChordNotes(c.steps, 500);
        uint8_t kind = 0;
        for (auto it = notes.rbegin(); it != notes.rend(); ++it)
            SetNoteAccidental(&port, nullptr, *it, "_Bemolle_", kind);
        // The signs' offsets, right to left: a column's number is its place.
        std::vector<int32_t> offsets;
        for (Note* note : notes)
            if (Accident* sign = FindNoteAccidental(note)) offsets.push_back(sign->GetOffset().h);
        std::sort(offsets.begin(), offsets.end(), std::greater<>());
        offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
        EXPECT_EQ(offsets.front(), 0) << "top step " << c.steps.front();
        std::vector<int> columns;
        for (Note* note : notes) {
            Accident* sign = FindNoteAccidental(note);
            columns.push_back(
                sign ? int(std::find(offsets.begin(), offsets.end(), sign->GetOffset().h) - offsets.begin())
                     : -1);
        }
        EXPECT_EQ(columns, c.columns) << "top step " << c.steps.front();
    }
}

struct NameCase {
    const char* descriptor;
    bool grace;
    const char* name;
    uint8_t kind;
};

TEST_F(NoteAccidentalsTest, DescriptorsGiveGlyphNamesAndNamesGiveKinds) {
    const NameCase cases[] = {
        {"_Diesis_", false, "#d", 1},       {"_DDiesis_", false, "#D", 3},
        {"_Bequadro_", false, "#A", 0},     {"_Bemolle_", false, "#b", 2},
        {"_DBemolle_", true, "#GB", 4},     {"_Monesis_", false, "#m", 5},
        {"_MonoBemolle_", false, "#M", 6},  {"_Triesis_", false, "#t", 7},
        {"_TriBemolle_(", false, "#T(", 8}, {"_BequadroSu_", false, "#s", 9},
        {"_BequadroGiu_", true, "#GS", 10}, {"_Diesis_(", true, "#Gd(", 1},
    };
    Document* document = score->GetDocument();
    for (const NameCase& c : cases) {
        uint8_t kind = 99;
        EXPECT_EQ(AccidentalGlyphNameFromDescriptor(c.descriptor, kind, c.grace), c.name);
        EXPECT_EQ(kind, c.kind) << c.descriptor;
        Accident sign(0, 0, AcquireFontSymbol(&port, document, c.name));
        EXPECT_EQ(AccidentalKindOfGlyph(&sign), c.kind) << c.name;
        ReleaseFontSymbol(document, sign.GetGlyph());
        sign.SetGlyph(nullptr);
    }
    uint8_t untouched = 7;
    AccidentalGlyphNameFromDescriptor("_Quarto_", untouched, false);
    EXPECT_EQ(untouched, 7);
}

TEST_F(NoteAccidentalsTest, RemovingTheTiesOfANoteDeletesThemAndTheirEnds) {
    Note* first = NoteAt(kF, 800);
    Note* second = ChordNotes({kF}, 100, 1).front();
    auto* firstMark = new MarkValue(StemNoteRel::GetStem(first)->GetMeasure());
    auto* secondMark = new MarkValue(StemNoteRel::GetStem(second)->GetMeasure());
    GenericNoteAttributeRel::Link(first, firstMark);
    GenericNoteAttributeRel::Link(second, secondMark);
    auto* tie = new TieValue(0, 0, 0, 750, 0, 0, 10, TieValue::kAutomatic);
    TieValueMarkValueRel::Link(tie, firstMark);
    TieValueMarkValueRel::Link(tie, secondMark);
    RemoveNoteTies(nullptr, &port, second);
    for (Note* note : {first, second})
        for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
            EXPECT_EQ(dynamic_cast<MarkValue*>(attribute), nullptr);
}

} // namespace
