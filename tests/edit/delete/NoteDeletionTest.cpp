// Deleting notes: a note of a chord, the last note of a chord with its stem,
// flag, chord symbol and voice, a note of a beamed group (the beam goes, the
// other stems get their flags, a cross-staff chord is split by staff), a tied
// note (the tie goes, its neighbour sounds on its own), a note of a tuplet,
// and the accidentals of the next note on the same step. The document is
// whole afterwards and every reference taken by what went is given back.
#include "DeletionScore.h"

#include "edit/delete/BeamDissolution.h"
#include "edit/delete/NoteDeletion.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/Accident.h"
#include "model/notes/AccidentalKinds.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/Flag.h"
#include "model/notes/GraceChord.h"
#include "model/structure/document/Voice.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

namespace {

// Each test builds a small group of chords, shows the page, deletes a note through Delete() and
// then looks at three things: the links that remain, the holder counts, and the calls made to the
// timeline. Chords and notes that are compared afterwards are looked up before the deletion,
// because the way to them may be gone later.
class NoteDeletionTest : public DeletionScore {
protected:
    // Each call is an undo step of its own. A note outside the given voice is left alone unless
    // allVoices is set; chords built with the defaults belong to voice 1, which is why most tests
    // pass nothing more.
    void Delete(Note* note, int16_t voice = 1, bool allVoices = false) {
        InStep([&] { DeleteNote(&port, sheet.get(), Doc(), note, voice, allVoices); });
    }
    // Takes the first note of the first stem, so it suits chords built with a single step.
    static Note* OnlyNote(ChordSymbol* chordSymbol) { return chordSymbol->FirstStem()->FirstNote(); }
    template <class Rel, class Owner> static int Count(Owner* owner) {
        int count = 0;
        for (auto* child : Children<Rel>(owner))
            count += child != nullptr;
        return count;
    }
    // A measure's symbols can be of other kinds as well, a coda for example, so the cast picks out
    // the chord symbols.
    int ChordSymbols(int measure) {
        int count = 0;
        for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(At(measure)))
            count += dynamic_cast<ChordSymbol*>(symbol) != nullptr;
        return count;
    }
    // Flags and beam markers share one list on the stem; the cast separates them and keeps their
    // order.
    template <class Kind> static std::vector<Kind*> AttributesOf(Stem* stem) {
        std::vector<Kind*> found;
        for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem))
            if (auto* kind = dynamic_cast<Kind*>(attribute)) found.push_back(kind);
        return found;
    }
    // One tie joins two marks, one on each note, so a tied note carries one extra attribute. Both
    // notes must already be on a stem, since the marks take their measure from it.
    void Tie(Note* first, Note* last) {
        auto* a = new MarkValue(StemNoteRel::GetStem(first)->GetMeasure());
        auto* b = new MarkValue(StemNoteRel::GetStem(last)->GetMeasure());
        GenericNoteAttributeRel::Link(first, a);
        GenericNoteAttributeRel::Link(last, b);
        auto* tie = new TieValue(0, 0, 0, 750, 0, 0, 10, TieValue::kAutomatic);
        TieValueMarkValueRel::Link(tie, a);
        TieValueMarkValueRel::Link(tie, b);
    }
};

} // namespace

TEST_F(NoteDeletionTest, OneNoteOfAChordLeavesTheChordItsStemAndItsDuration) {
    ChordSymbol* chordSymbol = Chord(0, 500, {3, 5, 7});
    Stem* stem = chordSymbol->FirstStem();
    Note* middle = NotesOf(stem).at(1);
    // The name is read before the deletion, while the note still has its head.
    const std::string head = "glyph " + std::string(middle->GetHead()->GetName());
    References expected = Counts();
    // The other two heads keep the glyph in use, so its count falls from at least 3 to at least 2.
    // A count that reached zero would not match, since a glyph without holders is dropped from the
    // map instead of being listed with 0.
    --expected[head];
    Show();
    Delete(middle);
    EXPECT_EQ(Fault(), "");
    EXPECT_EQ(Counts(), expected);
    EXPECT_EQ(NotesOf(stem).size(), 2u);
    EXPECT_EQ(ChordSymbolStemRel::GetChordSymbol(stem), chordSymbol);
    EXPECT_TRUE(calls.empty()); // the chord keeps its time; only the note's own events went
}

TEST_F(NoteDeletionTest, TheLastNoteTakesItsChordStemFlagChordSymbolAndFinallyTheVoice) {
    // A quarter chord has no flag and an eighth has one, so the second round also checks the
    // flag's reference.
    for (uint8_t value : {uint8_t(4), uint8_t(8)}) {
        SCOPED_TRACE(value);
        const References bare = Counts();
        ChordSymbol* first = Chord(0, 250, {5}, value);
        // Taken between the two chords: deleting the second must lead back to this state, and
        // deleting the first back to bare.
        const References one = Counts();
        ChordSymbol* second = Chord(0, 750, {6}, value);
        Chords* secondChord = ChordIn(second);
        // The dot comes after the count in one was taken, so its reference has to be returned
        // along with those of the chord.
        score->Dots(&port, AsVoiceSymbol(secondChord), 1);
        Show();
        calls.clear();
        Delete(OnlyNote(second));
        EXPECT_EQ(Fault(), "");
        EXPECT_EQ(Counts(), one);
        EXPECT_EQ(ChordSymbols(0), 1);
        // The chord is gone by now; its pointer serves only as an address to compare.
        EXPECT_EQ(calls, (std::vector<Call>{{"removeChordTime", secondChord, nullptr}}));

        Voice* voice = score->VoiceAt(At(0), 0);
        // Shows that the voice was there before the last chord went, so the zero below is the work
        // of the deletion.
        ASSERT_NE(voice, nullptr);
        Delete(OnlyNote(first));
        EXPECT_EQ(Fault(), "");
        EXPECT_EQ(Counts(), bare);
        EXPECT_EQ(ChordSymbols(0), 0);
        EXPECT_EQ(Count<MeasureStaffVoiceRel>(Cell(0)), 0) << "the emptied voice is gone";
        // The next round needs its voice back.
        InStep([&] { MeasureStaffVoiceRel::NewVoice(Cell(0), 1); });
    }
}

TEST_F(NoteDeletionTest, ANoteLeavingABeamedGroupTakesTheBeamAndTheOthersGetTheirFlagsBack) {
    // Quarters go into measure 0 and eighths into measure 1, which keeps the two rounds apart.
    // Quarters under a beam must come out of it without flags.
    for (uint8_t value : {uint8_t(4), uint8_t(8)}) {
        SCOPED_TRACE(value);
        std::vector<BeamSymbol*> stems;
        for (int32_t x : {100, 300, 500, 700})
            stems.push_back(Chord(value == 4 ? 0 : 1, x, {5}, value)->FirstStem());
        score->BeamOver(&port, stems, {});
        const std::string flag = "glyph " + Flag::GlyphName(8, true, false);
        // Counted while the stems are beamed and carry no flags. Counts() returns a fresh map, so
        // indexing it with a glyph nobody holds simply gives 0.
        const int32_t flagsBefore = Counts()[flag];
        Show();
        Delete(static_cast<Stem*>(stems[1])->FirstNote());
        EXPECT_EQ(Fault(), "");
        for (BeamSymbol* holder : {stems[0], stems[2], stems[3]}) {
            auto* stem = static_cast<Stem*>(holder);
            EXPECT_TRUE(AttributesOf<BeamMarker>(stem).empty());
            EXPECT_EQ(AttributesOf<Flag>(stem).size(), value == 8 ? 1u : 0u);
            if (value == 8) {
                // A beam sets the length of its stems, so a stem that is freed from it has to
                // return to the preferred length.
                EXPECT_EQ(stem->GetLength(), GetPrefStemLength());
            }
        }
        // Four stems less the deleted one leave three, each with a new flag: flagsBefore + 3 for
        // eighths, and no change for quarters.
        EXPECT_EQ(Counts()[flag], flagsBefore + (value == 8 ? 3 : 0));
    }
}

// The other chord of the beam stands on two staves: it is split into one
// chord symbol and stem per staff, and its old stem and chord symbol go.
TEST_F(NoteDeletionTest, ACrossStaffChordOfADissolvedBeamIsSplitByStaff) {
    Stem* plain = Chord(0, 200, {5}, 8, Stem::kDown, 1)->FirstStem();
    ChordSpec spec;
    // One stem carries two notes, step 3 on staff 1 and step 7 on staff 2, the two staves of the
    // piano.
    spec.docStaff = 1, spec.x = 600, spec.value = 8, spec.steps = {3}, spec.direction = Stem::kDown;
    spec.crossStaff = 2, spec.crossSteps = {7};
    ChordSymbol* cross = score->Chord(&port, At(0), spec);
    Stem* crossStem = cross->FirstStem();
    ASSERT_TRUE(crossStem->IsCrossStaff());
    score->BeamOver(&port, {plain, crossStem}, {});
    Show();
    Delete(plain->FirstNote(), 1, true);
    EXPECT_EQ(Fault(), "");
    // There were two chord symbols before. The plain one goes with its note and the cross-staff
    // one is replaced by two, which makes two again; the loop tells this apart from nothing having
    // happened.
    EXPECT_EQ(ChordSymbols(0), 2);
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(At(0))) {
        auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol);
        ASSERT_NE(chordSymbol, nullptr);
        EXPECT_EQ(Count<ChordSymbolChordRel>(chordSymbol), 1);
        ASSERT_EQ(Count<ChordSymbolStemRel>(chordSymbol), 1);
        Stem* stem = chordSymbol->FirstStem();
        EXPECT_FALSE(stem->IsCrossStaff());
        // The beam is gone, so each of the two new eighth stems needs a flag of its own.
        EXPECT_EQ(AttributesOf<Flag>(stem).size(), 1u);
    }
}

// A triplet laid over both halves of the cross-staff chord (two voices) ends
// up as one triplet per voice once the chord is split by staff.
TEST_F(NoteDeletionTest, ATupletOverBothHalvesOfASplitCrossStaffChordGetsOnePerVoice) {
    Stem* plain = Chord(0, 200, {5}, 8, Stem::kDown, 1)->FirstStem();
    ChordSpec spec;
    spec.docStaff = 1, spec.x = 600, spec.value = 8, spec.steps = {3}, spec.direction = Stem::kDown;
    spec.crossStaff = 2, spec.crossSteps = {7};
    Stem* crossStem = score->Chord(&port, At(0), spec)->FirstStem();
    // Each of the two notes on the stem belongs to its own chord. The split replaces the stem and
    // the chord symbol but keeps these chords, so the pointers can still be used after the
    // deletion.
    std::vector<Chords*> halves;
    for (GenericNote* note : Children<StemNoteRel>(crossStem))
        halves.push_back(ChordNoteRel::GetChord(note));
    ASSERT_EQ(halves.size(), 2u);
    Irregular* tuplet = Irregular::Create(3, 2);
    InStep([&] {
        for (Chords* half : halves) {
            auto* mark = new MarkIrreg(half, At(0));
            VoiceSymbolAttributeRel::Link(half, mark);
            MarkIrregIrregRel::Link(tuplet, mark);
        }
    });
    // If the tuplet did not span two voices at the start, there would be nothing to divide.
    ASSERT_TRUE(tuplet->SpansVoices());
    score->BeamOver(&port, {plain, crossStem}, {});
    Show();
    Delete(plain->FirstNote(), 1, true);
    EXPECT_EQ(Fault(), "");
    std::vector<Irregular*> tuplets;
    for (Chords* half : halves)
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(half))
            if (auto* mark = dynamic_cast<MarkIrreg*>(attribute))
                tuplets.push_back(MarkIrregIrregRel::GetIrregular(mark));
    // Each half still has exactly one tuplet mark. The checks that follow make sure that the marks
    // lead to two different tuplets, both still 3 to 2, with one mark apiece.
    ASSERT_EQ(tuplets.size(), 2u);
    EXPECT_NE(tuplets[0], tuplets[1]);
    for (Irregular* each : tuplets) {
        EXPECT_FALSE(each->SpansVoices());
        EXPECT_EQ(each->GetNumerator(), 3);
        EXPECT_EQ(each->GetDenominator(), 2);
        EXPECT_EQ(Count<MarkIrregIrregRel>(each), 1);
    }
}

TEST_F(NoteDeletionTest, ATiedNoteTakesItsTieAndTheNeighbourIsTimedOnItsOwn) {
    Note* first = OnlyNote(Chord(0, 300, {5}));
    ChordSymbol* lastSymbol = Chord(0, 700, {5});
    Note* last = OnlyNote(lastSymbol);
    InStep([&] { Tie(first, last); });
    // Fetched now because the path from note to chord ends with the deletion.
    Chords* firstChord = ChordNoteRel::GetChord(first);
    Show();
    calls.clear();
    Delete(first);
    EXPECT_EQ(Fault(), "");
    // The tie's mark was the only attribute of this note, so zero means that the surviving end was
    // cleaned up too.
    EXPECT_EQ(Count<GenericNoteAttributeRel>(last), 0);
    VoiceSymbol* neighbour = AsVoiceSymbol(ChordIn(lastSymbol));
    // The order counts: the deleted chord's time goes first, then the neighbour's events are
    // removed and inserted again, as they were made for a tied pair.
    EXPECT_EQ(calls, (std::vector<Call>{{"removeChordTime", firstChord, nullptr},
                                        {"removeSymbolEvents", neighbour, nullptr},
                                        {"insertSymbolEvents", neighbour, nullptr}}));
}

TEST_F(NoteDeletionTest, AGraceNoteGoesWithItsGraceTimingAndAGraceNeighbourIsRetimed) {
    Chord(0, 200, {5});
    // Counted with just the ordinary chord present. That chord stays to the end, so the voice does
    // not empty and the last comparison can return to these numbers.
    const References plain = Counts();
    ChordSpec spec;
    spec.x = 500;
    spec.steps = {6};
    spec.value = 8;
    spec.grace = true;
    ChordSymbol* graceSymbol = score->Chord(&port, At(0), spec);
    Note* grace = OnlyNote(graceSymbol);
    ASSERT_NE(dynamic_cast<GraceChord*>(ChordIn(graceSymbol)), nullptr);
    ChordSymbol* afterSymbol = Chord(0, 700, {6});
    Note* after = OnlyNote(afterSymbol);
    Voice* voice = score->VoiceAt(At(0), 0);

    // The note after the grace note, tied from it, goes: its chord's time
    // goes, and the grace chords of the voice are timed again.
    InStep([&] { Tie(grace, after); });
    Chords* afterChord = ChordIn(afterSymbol);
    Show();
    calls.clear();
    Delete(after);
    EXPECT_EQ(Fault(), "");
    EXPECT_EQ(Count<GenericNoteAttributeRel>(grace), 0);
    // A grace neighbour does not get the remove and insert pair of an ordinary one; the grace
    // timing of its whole voice is updated in a single call.
    EXPECT_EQ(calls, (std::vector<Call>{{"removeChordTime", afterChord, nullptr},
                                        {"updateVoiceGraceTiming", voice, nullptr}}));

    // The grace note goes with its chord and its grace timing only; every
    // glyph reference it took is given back.
    calls.clear();
    Delete(grace);
    EXPECT_EQ(Fault(), "");
    EXPECT_EQ(ChordSymbols(0), 1);
    // For a grace chord the timeline is given the note, not the chord, and there is no
    // removeChordTime call.
    EXPECT_EQ(calls, (std::vector<Call>{{"removeGraceChordTime", grace, nullptr}}));
    EXPECT_EQ(Counts(), plain);
}

TEST_F(NoteDeletionTest, ANoteOfAnotherVoiceIsLeftAloneUnlessAllVoicesAreShown) {
    Note* note = OnlyNote(Chord(0, 500, {5}));
    Show();
    const std::vector<uint8_t> before = SaveBytes();
    // The note is in voice 1 and voice 2 is asked for, so nothing may change, down to the saved
    // bytes. The second call differs only in allVoices.
    Delete(note, 2, false);
    EXPECT_EQ(SaveBytes(), before);
    EXPECT_TRUE(calls.empty());
    Delete(note, 2, true);
    EXPECT_EQ(ChordSymbols(0), 0);
    EXPECT_EQ(Fault(), "");
}

// F sharp twice in C major: the second needs no sign while the first shows
// one; once the first goes, the second shows it.
TEST_F(NoteDeletionTest, TheNextNoteOnTheStepDerivesItsAccidentalAgain) {
    const int16_t f = 2;
    Note* first = OnlyNote(Chord(0, 300, {f}));
    Note* second = OnlyNote(Chord(0, 700, {f}));
    // Both notes are sharp by their code, but only the first gets a visible sign. The code and the
    // sign are separate, and the deletion must add the second sign without being told the pitch
    // again.
    InStep([&] {
        first->SetAccidentalCode(AccidentalKinds::kSharp);
        second->SetAccidentalCode(AccidentalKinds::kSharp);
        const std::string sharp = AccidentalKinds::NameOf(AccidentalKinds::kSharp, false, false, false);
        GenericNoteAttributeRel::Link(first, new Accident(0, 0, Glyph(sharp.c_str())));
    });
    Show();
    // The second note has to start without a sign, or finding one later would prove nothing.
    ASSERT_EQ(Count<GenericNoteAttributeRel>(second), 0);
    Delete(first);
    EXPECT_EQ(Fault(), "");
    ASSERT_EQ(Count<GenericNoteAttributeRel>(second), 1);
    auto* sign = dynamic_cast<Accident*>(*Children<GenericNoteAttributeRel>(second).begin());
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->GetGlyph()->GetName(),
              AccidentalKinds::NameOf(AccidentalKinds::kSharp, false, false, false));
}

TEST_F(NoteDeletionTest, ATupletLosesTheMarkOfADeletedChordAndGoesWithTheLast) {
    Irregular* tuplet = Irregular::Create(3, 2);
    std::vector<Note*> notes;
    InStep([&] {
        for (int32_t x : {100, 400, 700}) {
            ChordSymbol* chordSymbol = Chord(1, x, {5}, 8);
            VoiceSymbol* symbol = AsVoiceSymbol(ChordIn(chordSymbol));
            auto* mark = new MarkIrreg(symbol, At(1));
            VoiceSymbolAttributeRel::Link(symbol, mark);
            MarkIrregIrregRel::Link(tuplet, mark);
            notes.push_back(OnlyNote(chordSymbol));
        }
    });
    Show();
    Delete(notes[1]);
    EXPECT_EQ(Fault(), "");
    // Three marks less one: the tuplet lives on with two. After the next deletions its pointer is
    // not used again, because it goes with its last chord.
    EXPECT_EQ(Count<MarkIrregIrregRel>(tuplet), 2);
    Delete(notes[0]);
    Delete(notes[2]);
    EXPECT_EQ(Fault(), "");
    EXPECT_EQ(ChordSymbols(1), 0);
}

TEST_F(NoteDeletionTest, ABeamedStemThatKeepsNotesStillReachesTheBeam) {
    Stem* first = Chord(0, 200, {3, 6}, 8)->FirstStem();
    Stem* second = Chord(0, 600, {4}, 8)->FirstStem();
    score->BeamOver(&port, {first, second}, {});
    // Measured once the beam is in place, since the beam decides where the stem ends. Losing a
    // note may change the stem's length, so the position on the page is compared instead.
    const int32_t end = first->GetEndPageY(&port);
    Show();
    Delete(first->EndNote());
    EXPECT_EQ(Fault(), "");
    EXPECT_EQ(NotesOf(first).size(), 1u);
    // One note remains on the stem, so the beam must not be dissolved as it is when a whole chord
    // leaves the group.
    EXPECT_TRUE(first->HasBeamMarker());
    EXPECT_EQ(first->GetEndPageY(&port), end);
}
