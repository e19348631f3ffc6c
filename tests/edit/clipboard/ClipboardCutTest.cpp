// What "Couper" takes out of the score and keeps alive for the paste, what it
// cuts loose from the music that stays (ties, beams, tuplets, shared chord
// symbols, the timeline), and how the pending cut ends: undone, finished by
// the next copy or cut or by any step of the source document, or with the
// window, its objects freed exactly once.
#include "ClipboardScore.h"
#include "model/notes/Pause.h"

#include "display/PageTextElement.h"
#include "display/RecordElement.h"
#include "edit/clipboard/ClipboardCopy.h"
#include "edit/clipboard/ClipboardCut.h"
#include "edit/clipboard/PasteClipboard.h"
#include "edit/clipboard/PendingCut.h"
#include "edit/delete/EditClear.h"
#include "edit/delete/NoteDeletion.h"
#include "edit/notes/NoteAccidentals.h"
#include "edit/structure/MeasureDeletion.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/StaffRemoval.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/PageText.h"
#include "model/marks/Slur.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/CrossBeam.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/Flag.h"
#include "model/notes/NoteOn.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/GenericNoteSoundEventRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

namespace {

// Runs cuts on whatever area a test has marked beforehand and answers small questions about the
// chords afterwards. Pointers to cut objects stay usable while the cut is pending; once it is
// finished those objects are freed, so the tests then turn to counts and to the lists.
class ClipboardCutTest : public ClipboardScore {
protected:
    // The cut runs inside one edit step, so that a single Undo puts back the music together with
    // its ties, beams and tuplets.
    void Cut(int16_t voice = 1) {
        InStep([&] { CutSelection(Port(), voice, window.get()); });
    }
    // Treble chords of the second measure at the positions.
    std::vector<ChordSymbol*> TrebleChords(std::vector<int32_t> xs, uint8_t value) {
        // The chords come back in the order of the positions given, so an index in a test names a
        // place in the measure.
        std::vector<ChordSymbol*> made;
        for (int32_t x : xs) {
            ChordSpec spec;
            spec.docStaff = 1;
            spec.x = x;
            spec.value = value;
            made.push_back(score->Chord(Port(), At(1), spec));
        }
        return made;
    }
    static bool HasFlag(Stem* stem) {
        // A stem can carry attributes of other classes, so the cast picks out the flags and a null
        // result means to look further.
        for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem))
            if (dynamic_cast<Flag*>(attribute)) return true;
        return false;
    }
    static bool InVoice(ChordSymbol* chordSymbol) {
        // A cut chord loses its parent voice without being deleted, which makes the missing parent
        // the sign that it was taken out.
        return VoiceVoiceSymbolRel::par(ScoreBuilder::ChordOf(chordSymbol)) != nullptr;
    }
    // Works on its own copy, so the caller's counts stay whole. It serves comparisons that should
    // hold for all kinds of object but the voices.
    static Counts WithoutVoices(Counts counts) {
        counts.erase("Voice");
        return counts;
    }
};

} // namespace

TEST_F(ClipboardCutTest, EveryKindLeavesTheScoreAliveAndUndoBringsItBackByteForByte) {
    AddMarks();
    // Two measures run through this test: the saved bytes tell what the score holds, the object
    // counts what is still in memory. While the cut is pending the music is gone from the score,
    // yet the counts must not move.
    const std::vector<uint8_t> before = SaveBytes();
    const Counts objects = LiveObjects();
    MarkAll();
    Cut();
    ClipboardLists& lists = Lists();
    EXPECT_TRUE(lists.pendingCut);
    EXPECT_EQ(Size(lists.voiceSymbols), 4);
    for (ChordSymbol* chord : {violinChord, trebleChord, voice2Chord}) {
        EXPECT_FALSE(InVoice(chord));
        EXPECT_EQ(MeasureMeasureSymbolRel::GetMeasure(chord), nullptr);
    }
    EXPECT_EQ(VoiceVoiceSymbolRel::par(violinRest), nullptr);
    ASSERT_EQ(Size(lists.dynamics), 1);
    StaffMeasureSymbol* dynamics =
        *static_cast<DinamicheElement*>(SelectionIterator(lists.dynamics).Next())->GetCrd();
    EXPECT_EQ(MeasureStaffMeasStaffSymRel::GetMeasureStaff(dynamics), nullptr);
    // Counts the hairpin's marks and also names the measure expected for each. The first must have
    // its home in measure 0 and the second in measure 1, both on staff 1. Since the marks no
    // longer have a measure staff, only the lists can tell where they stood.
    int anchor = 0;
    for (MarkHairpin* mark : Children<HairpinMarkHairpinRel>(hairpin)) {
        EXPECT_EQ(MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark), nullptr);
        EXPECT_EQ(lists.HomeMeasureStaff(mark), Cell(anchor++, 1));
    }
    EXPECT_EQ(anchor, 2) << "the hairpin keeps its anchors";
    for (MarkSlur* mark : Children<SlurMarkSlurRel>(slur))
        EXPECT_EQ(lists.HomeMeasureStaff(mark), Cell(0, 1));
    EXPECT_EQ(PagePageTextRel::GetPage(text), nullptr);
    EXPECT_EQ(MeasureStaffMeasStaffSymRel::GetMeasureStaff(staffText), nullptr);
    // Nothing was deleted yet, the score stays sound and draws without them.
    EXPECT_EQ(LiveObjects(), objects);
    EXPECT_EQ(Fault(), "");
    Show();

    // Kept to compare with the redo, which must lead to exactly this state and not merely to a
    // similar one.
    const std::vector<uint8_t> cut = SaveBytes();

    // The undo puts them back, the lists kept for the redo, which takes them
    // out again and makes the cut pending once more.
    window->Undo();
    EXPECT_EQ(SaveBytes(), before);
    EXPECT_EQ(Size(lists.voiceSymbols), 4);
    EXPECT_FALSE(lists.pendingCut);
    // A state of its own: the lists are still filled but no cut is pending, since the objects are
    // back in the score and belong to it again.
    EXPECT_TRUE(lists.CutIsUndone());
    EXPECT_EQ(Fault(), "");
    ASSERT_TRUE(window->CanRedo());
    window->Redo();
    EXPECT_EQ(SaveBytes(), cut);
    EXPECT_TRUE(lists.pendingCut);
    EXPECT_EQ(LiveObjects(), objects);
    EXPECT_EQ(Fault(), "");
    // Emptying the lists of an undone cut keeps its Redo, which now takes
    // the objects out for good: no list is left to own them.
    window->Undo();
    EndPendingCut();
    EXPECT_FALSE(lists.IsNotEmpty());
    EXPECT_EQ(SaveBytes(), before);
    ASSERT_TRUE(window->CanRedo());
    window->Redo();
    // The first redo left all counts as they were because the lists held the objects. Here the
    // lists are empty, so the same redo must lower the number of notes.
    EXPECT_LT(LiveObjects()["Note"], objects.at("Note"));
    EXPECT_FALSE(lists.pendingCut);
    EXPECT_EQ(Fault(), "");
    window->Undo();
    EXPECT_EQ(SaveBytes(), before);
    EXPECT_EQ(Fault(), "");
}

TEST_F(ClipboardCutTest, FinishingFreesExactlyWhatEffacerDeletes) {
    AddMarks();
    const Counts heldBefore = Holders();
    MarkAll();
    // Clearing the same area gives the reference: the objects and holders that should be left. The
    // Undo below restores the score, so that the cut starts from the same music.
    InStep([&] { EditClear(window.get(), 1); });
    const Counts clearedObjects = WithoutVoices(LiveObjects());
    const Counts clearedHolders = Holders();
    window->Undo();
    Show();

    MarkAll();
    // Taken just before the cut, as the state its Undo has to give back even after the deletions
    // have joined the step.
    const std::vector<uint8_t> uncut = SaveBytes();
    Cut();
    EXPECT_EQ(Holders(), heldBefore) << "the cut objects still hold their glyphs and fonts";
    EndPendingCut();
    EXPECT_EQ(WithoutVoices(LiveObjects()), clearedObjects);
    EXPECT_EQ(Holders(), clearedHolders);
    EXPECT_EQ(Fault(), "");
    EXPECT_FALSE(Lists().IsNotEmpty());
    EXPECT_FALSE(Lists().pendingCut);
    // Ending again deletes nothing.
    EndPendingCut();
    EXPECT_EQ(WithoutVoices(LiveObjects()), clearedObjects);
    // The deletions joined the cut's step: its Undo gives the music back.
    ASSERT_TRUE(window->CanUndo());
    // One Undo has to reverse both halves, the taking out and the later freeing, and the holders
    // must return to their first counts as well.
    window->Undo();
    EXPECT_EQ(SaveBytes(), uncut);
    EXPECT_EQ(Holders(), heldBefore);
    EXPECT_EQ(Fault(), "");
}

TEST_F(ClipboardCutTest, AnotherStepOfTheSourceAndItsUndoLeaveThePendingCut) {
    MarkAround(violinChord);
    const int notes = LiveObjects()["Note"];
    Cut();
    ASSERT_TRUE(Lists().pendingCut);
    EXPECT_EQ(LiveObjects()["Note"], notes) << "alive while pending";
    // This note lies outside the cut, so deleting it must neither finish the cut nor change what
    // the lists hold.
    Note* other = voice2Chord->FirstStem()->FirstNote();
    InStep([&] { DeleteNote(Port(), Sheet(), Doc(), other, 2, false); });
    EXPECT_TRUE(Lists().pendingCut);
    EXPECT_EQ(Size(Lists().voiceSymbols), 1);
    EXPECT_EQ(LiveObjects()["Note"], notes - 1) << "only the other note went";
    // The undo takes back the deletion only; the cut music still waits.
    window->Undo();
    EXPECT_EQ(LiveObjects()["Note"], notes);
    EXPECT_TRUE(InVoice(voice2Chord));
    EXPECT_TRUE(Lists().pendingCut);
    EXPECT_EQ(Size(Lists().voiceSymbols), 1);
    EXPECT_EQ(Fault(), "");
    // The next copy ends it within the undone step, whose Redo lets the cut
    // music go with the other note; the score stays as it is meanwhile.
    const std::vector<uint8_t> undone = SaveBytes();
    // Finishing here must not show in the saved score, because the cut music had already left it.
    // It only changes what the Redo below will do.
    EndPendingCut();
    EXPECT_FALSE(Lists().pendingCut);
    EXPECT_EQ(SaveBytes(), undone);
    ASSERT_TRUE(window->CanRedo());
    window->Redo();
    // Three notes go in one redo: the two of the cut violin chord and the single note deleted by
    // the step.
    EXPECT_EQ(LiveObjects()["Note"], notes - 3);
    EXPECT_EQ(Fault(), "");
    window->Undo();
    EXPECT_EQ(SaveBytes(), undone);
    EXPECT_EQ(Fault(), "");
}

TEST_F(ClipboardCutTest, ACopyOrCutElsewhereFinishesTheCutInItsOwnWindowAndKeepsItsUndo) {
    MarkAround(violinChord);
    const std::vector<uint8_t> uncut = SaveBytes();
    Cut();
    // Remembered because the other window makes its own pool current, while the cut notes live in
    // this one.
    NewMemoryPool* sourcePool = &Pool();
    const int notes = LiveObjects()["Note"];
    {
        // The inner block ends the other window's life before the source is undone, so the test
        // can also see the clipboard forget a window that closed.
        Window other;
        other.MakeCurrent();
        CopySelection(other.GetPort(), 1, &other);
        EXPECT_EQ(Lists().sourceWindow, &other);
        // Finishing the cut works on objects of the source's pool, yet the copying window's pool
        // must be the current one again when the copy returns.
        EXPECT_EQ(&Pool(), other.GetPool());
        Manager().SetCurrentPool(sourcePool);
        // The two notes of the violin chord are freed by the copy, although it was made in a
        // window with nothing marked.
        EXPECT_EQ(LiveObjects()["Note"], notes - 2);
        EXPECT_EQ(Fault(), "");
        EXPECT_TRUE(window->CanUndo());
    }
    window->MakeCurrent();
    window->Undo();
    EXPECT_EQ(SaveBytes(), uncut) << "the cut's Undo gives its music back";
    // The other window closed: the clipboard forgot it.
    EXPECT_EQ(Lists().sourceWindow, nullptr);
    window->MakeCurrent();
}

TEST_F(ClipboardCutTest, ClosingTheSourceWindowEndsThePendingCut) {
    MarkAll();
    Cut();
    // From here on the score's objects must not be touched, so the test asks only the clipboard's
    // lists, which outlive the window.
    window.reset();
    EXPECT_EQ(Lists().sourceWindow, nullptr);
    EXPECT_FALSE(Lists().pendingCut);
    EXPECT_FALSE(Lists().IsNotEmpty());
}

TEST_F(ClipboardCutTest, ACutOfNothingIsPendingWithEmptyLists) {
    NoArea();
    Cut();
    // Whether a cut is pending does not depend on the lists having content, so finishing must also
    // cope with empty lists and delete nothing.
    EXPECT_TRUE(Lists().pendingCut);
    EXPECT_FALSE(Lists().IsNotEmpty());
    const Counts objects = LiveObjects();
    EndPendingCut();
    EXPECT_EQ(LiveObjects(), objects);
}

TEST_F(ClipboardCutTest, ATieToANoteThatStaysGoesAndTheTwoSoundInTheTiesOrder) {
    ChordSpec spec;
    spec.x = 450;
    spec.steps = {3};
    ChordSymbol* neighbour = score->Chord(Port(), At(0), spec);
    Note* last = neighbour->FirstStem()->FirstNote();
    Note* first = nullptr;
    // The violin chord has two notes. The tie needs the one on step 3, the same step as the
    // neighbour's single note.
    for (GenericNote* note : Children<StemNoteRel>(violinChord->FirstStem()))
        if (static_cast<Note*>(note)->GetStep() == 3) first = static_cast<Note*>(note);
    ASSERT_NE(first, nullptr);
    Tie(first, last);
    Show();
    // Whichever end is cut, the tie's first note comes first.
    for (ChordSymbol* cut : {violinChord, neighbour}) {
        SCOPED_TRACE(cut == violinChord ? "the first note cut" : "the last note cut");
        // Emptied in each round, so that the first and last entries checked below belong to this
        // cut alone.
        calls.clear();
        MarkAround(cut);
        Cut();
        EXPECT_EQ(Ties(first), 0);
        EXPECT_EQ(Ties(last), 0);
        ASSERT_FALSE(calls.empty());
        // The order matters: the tied pair is split into separate sounds first, with the tie's
        // first note named first even when the last one is cut. The time of the cut chord is taken
        // away at the end.
        EXPECT_EQ(calls.front(), (Call{"splitTiedNoteEvents", first, last}));
        EXPECT_EQ(calls.back(), (Call{"removeChordTime", ScoreBuilder::ChordOf(cut), nullptr}));
        EXPECT_EQ(Fault(), "");
        // Puts back the chord and its tie, so the second round starts from the same music with the
        // other end cut.
        window->Undo();
        EXPECT_EQ(Ties(first), 1);
        Show();
    }
}

TEST_F(ClipboardCutTest, ATieInsideTheCutTravelsWithItAndGoesWithTheFinish) {
    ChordSpec spec;
    spec.x = 450;
    spec.steps = {3};
    ChordSymbol* neighbour = score->Chord(Port(), At(0), spec);
    Note* second = neighbour->FirstStem()->FirstNote();
    Note* first = nullptr;
    for (GenericNote* note : Children<StemNoteRel>(violinChord->FirstStem()))
        if (static_cast<Note*>(note)->GetStep() == 3) first = static_cast<Note*>(note);
    Tie(first, second);
    Show();
    // Both ends of the tie are cut this time, so there is no staying note to separate it from and
    // it must remain in place until the finish.
    MarkAroundAll({violinChord, neighbour});
    Cut();
    EXPECT_EQ(Ties(first), 1);
    EXPECT_EQ(Ties(second), 1);
    EndPendingCut();
    EXPECT_EQ(LiveObjects()["TieValue"], 0);
    EXPECT_EQ(LiveObjects()["MarkValue"], 0);
    EXPECT_EQ(Fault(), "");
}

TEST_F(ClipboardCutTest, APartlyCutBeamIsDissolvedForAllAWhollyCutOneTravelsWithTheChords) {
    // Four eighths at rising positions, so that a cut can take either the first two or the whole
    // group.
    const std::vector<ChordSymbol*> eighths = TrebleChords({100, 300, 500, 700}, 8);
    std::vector<BeamSymbol*> stems;
    for (ChordSymbol* chord : eighths)
        stems.push_back(chord->FirstStem());
    score->BeamOver(Port(), stems, BeamSpec{});
    Show();
    // Two of the four: the beam goes, all four get their flags.
    MarkAroundAll({eighths[0], eighths[1]});
    Cut();
    // The beam is freed by the cut itself, not kept for the finish, because chords on both sides
    // of the cut would otherwise still refer to it.
    EXPECT_EQ(LiveObjects()["Beam"], 0);
    for (ChordSymbol* chord : eighths)
        EXPECT_TRUE(HasFlag(chord->FirstStem()));
    EXPECT_TRUE(InVoice(eighths[2]));
    EXPECT_FALSE(InVoice(eighths[0]));
    EXPECT_EQ(Fault(), "");
    window->Undo();
    Show();
    // All four: the beam stays with them, and goes with the finish.
    MarkAroundAll({eighths[0], eighths[3]});
    // Marking around the first and last chord also takes the two between them, so the beam has no
    // member left in the score.
    Cut();
    EXPECT_EQ(LiveObjects()["Beam"], 1);
    EXPECT_EQ(LiveObjects()["BeamMarker"], 4);
    EndPendingCut();
    EXPECT_EQ(LiveObjects()["Beam"], 0);
    EXPECT_EQ(LiveObjects()["BeamMarker"], 0);
    // A beam that travels whole is never dissolved, so no flags were made for its chords and none
    // may be left over.
    EXPECT_EQ(LiveObjects()["Flag"], 0);
    EXPECT_EQ(Fault(), "");
}

TEST_F(ClipboardCutTest, APartlyCutCrossStaffBeamIsTakenApartOnceAndUndoneByteForByte) {
    // Three eighths of the violin staff reaching down into the treble staff on their stems.
    std::vector<ChordSymbol*> chords;
    std::vector<BeamSymbol*> stems;
    for (int32_t x : {200, 450, 700}) {
        // Each chord has one note on step 2 of its own staff and one on step 8 of the staff below,
        // both on a single stem. That shared stem is what the cut has to divide.
        ChordSpec spec;
        spec.x = x;
        spec.value = 8;
        spec.steps = {2};
        spec.crossStaff = 1;
        spec.crossSteps = {8};
        chords.push_back(score->Chord(Port(), At(1), spec));
        stems.push_back(chords.back()->FirstStem());
    }
    Beam* beam = score->BeamOver(Port(), stems, BeamSpec{});
    beam->SetKind(Beam::kCrossStaff);
    Show();
    ASSERT_EQ(Fault(), "");
    const std::vector<uint8_t> before = SaveBytes();
    // Counted before the cut, because dividing the stems makes new chord symbols: three chords
    // become six halves.
    const int chordSymbols = LiveObjects()["ChordSymbol"];
    MarkAround(chords[0]);
    Cut();
    EXPECT_EQ(LiveObjects()["Beam"], 0);
    EXPECT_EQ(LiveObjects()["BeamMarker"], 0);
    // Every stem was split in two, one per staff, before the cut took both halves of the first.
    EXPECT_EQ(LiveObjects()["ChordSymbol"], chordSymbols + 3);
    // The lists hold the two halves of the first chord, one per staff. The halves of the other two
    // chords stay in the score.
    EXPECT_EQ(Size(Lists().voiceSymbols), 2);
    EXPECT_EQ(Fault(), "");
    Show();
    window->Undo();
    EXPECT_EQ(SaveBytes(), before);
    Show();
    // The same cut again after the Undo, this time carried through to the finish, so that both
    // ways of ending it are covered.
    MarkAround(chords[0]);
    Cut();
    EndPendingCut();
    EXPECT_EQ(Fault(), "");
}

TEST_F(ClipboardCutTest, AWhollyCutCrossStaffBeamLeavesItsMeasureWithItsChords) {
    // Three eighths of the violin staff reaching down into the treble staff,
    // under one cross-staff beam that their measure holds.
    std::vector<ChordSymbol*> chords;
    std::vector<BeamSymbol*> stems;
    for (int32_t x : {200, 450, 700}) {
        ChordSpec spec;
        spec.x = x;
        spec.value = 8;
        spec.steps = {2};
        spec.crossStaff = 1;
        spec.crossSteps = {8};
        chords.push_back(score->Chord(Port(), At(1), spec));
        stems.push_back(chords.back()->FirstStem());
    }
    Beam* plain = score->BeamOver(Port(), stems, BeamSpec{});
    // The fixture makes a plain beam, so the test builds the cross-staff one by hand and gives it
    // the plain beam's direction and markers.
    auto* cross = new CrossBeam();
    cross->SetDirection(plain->GetDirection());
    // The markers are collected into a list first, because unlinking them while walking the beam's
    // own children would change what is being walked.
    for (BeamMarker* marker : CollectChildren<BeamBeamMarkerRel>(plain)) {
        BeamBeamMarkerRel::Unlink(marker);
        BeamBeamMarkerRel::Link(cross, marker);
    }
    // The plain beam has no markers left at this point, so deleting it cannot take away those that
    // now belong to the new beam.
    delete plain;
    // The measure holds this beam directly, a link of its own besides the markers on the stems.
    // The cut has to undo it too, or the measure would keep a beam whose chords have gone.
    MeasureMeasureSymbolRel::Link(At(1), cross);
    Show();
    ASSERT_EQ(Fault(), "");
    const std::vector<uint8_t> before = SaveBytes();
    // The middle chord is not named but lies between the two that are; the loop after the cut
    // confirms that it went along.
    MarkAroundAll({chords[0], chords[2]});
    Cut();
    for (ChordSymbol* chord : chords)
        ASSERT_FALSE(InVoice(chord)) << "every chord of the beam is cut";
    // The beam travels whole with its chords, out of the measure they left.
    EXPECT_EQ(MeasureMeasureSymbolRel::GetMeasure(cross), nullptr);
    EXPECT_EQ(CollectChildren<BeamBeamMarkerRel>(cross).size(), 3u);
    Show();
    EXPECT_EQ(Fault(), "");
    window->Undo();
    EXPECT_EQ(SaveBytes(), before);
    Show();
    MarkAroundAll({chords[0], chords[2]});
    Cut();
    EndPendingCut();
    EXPECT_EQ(LiveObjects()["CrossBeam"], 0);
    EXPECT_EQ(LiveObjects()["BeamMarker"], 0);
    EXPECT_EQ(Fault(), "");
}

TEST_F(ClipboardCutTest, TheVelocitiesOfTheCutNotesAreKeptUntilTheCutIsFinished) {
    std::vector<GenericNote*> notes;
    int16_t velocity = 80;
    for (GenericNote* note : Children<StemNoteRel>(violinChord->FirstStem())) {
        // The velocities differ, 80 for the first note and 90 for the second, so a record attached
        // to the wrong note would show.
        GenericNoteSoundEventRel::Link(note, new NoteOn(nullptr, nullptr, 60, velocity));
        notes.push_back(note);
        velocity += 10;
    }
    ASSERT_EQ(notes.size(), 2u);
    MarkAround(violinChord);
    Cut();
    PairRing<VelocityElem>& velocities = Lists().velocities;
    // The sound events are gone after the cut, so these records are where the velocity of a cut
    // note can still be found. They are looked up by the note's pointer and must therefore go when
    // the note is freed.
    ASSERT_NE(velocities.FindFirst(notes[0]), nullptr);
    EXPECT_EQ(velocities.FindFirst(notes[0])->GetSecond(), 80);
    ASSERT_NE(velocities.FindFirst(notes[1]), nullptr);
    EXPECT_EQ(velocities.FindFirst(notes[1])->GetSecond(), 90);
    for (GenericNote* note : notes)
        EXPECT_EQ(Children<GenericNoteSoundEventRel>(note).Next(), nullptr) << "the events left the timeline";
    EndPendingCut();
    EXPECT_FALSE(velocities.IsNotEmpty()) << "no record outlives its note";
}

TEST_F(ClipboardCutTest, APartlyCutTupletGoesForAllItsMembers) {
    const std::vector<ChordSymbol*> triplet = TrebleChords({100, 400, 700}, 8);
    Irregular* tuplet = Irregular::Create(3, 2);
    // Each member has its own mark, tied to the chord on one side and to the shared tuplet on the
    // other. Through these marks a cut of two members also reaches the third.
    for (ChordSymbol* chord : triplet) {
        VoiceSymbol* symbol = ScoreBuilder::ChordOf(chord);
        auto* mark = new MarkIrreg(symbol, At(1));
        VoiceSymbolAttributeRel::Link(symbol, mark);
        MarkIrregIrregRel::Link(tuplet, mark);
    }
    Show();
    MarkAroundAll({triplet[0], triplet[1]});
    calls.clear();
    Cut();
    // The tuplet and its marks go at once, without waiting for the finish, since the remaining
    // chord must no longer count as a member.
    EXPECT_EQ(LiveObjects()["Irregular"], 0);
    EXPECT_EQ(LiveObjects()["MarkIrreg"], 0);
    // The member that stays sounds again without the tuplet.
    VoiceSymbol* stays = ScoreBuilder::ChordOf(triplet[2]);
    // Searched for anywhere in the log, because only the call itself matters here and not its
    // place among the others.
    EXPECT_NE(std::find(calls.begin(), calls.end(), Call{"insertSymbolEvents", stays, nullptr}), calls.end());
    EXPECT_EQ(Fault(), "");
}

TEST_F(ClipboardCutTest, AWhollyCutTupletOfRestsTravelsWithThemAndGoesWithTheLast) {
    Irregular* tuplet = Irregular::Create(3, 2);
    std::vector<Pause*> rests;
    for (int32_t x : {150, 450, 750}) {
        RestSpec spec;
        spec.docStaff = 2;
        spec.x = x;
        spec.value = 8;
        // Rests can be members as well as chords; the marks are attached to the rest itself, which
        // is already a voice symbol.
        rests.push_back(score->Rest(Port(), At(1), spec));
        auto* mark = new MarkIrreg(rests.back(), At(1));
        VoiceSymbolAttributeRel::Link(rests.back(), mark);
        MarkIrregIrregRel::Link(tuplet, mark);
    }
    Show();
    MarkAroundAll({rests[0], rests[2]});
    calls.clear();
    Cut();
    // Only the outer two rests were named for the marking, but the area between them takes in the
    // middle one, so the whole tuplet is cut.
    EXPECT_EQ(Size(Lists().voiceSymbols), 3);
    EXPECT_EQ(LiveObjects()["MarkIrreg"], 3);
    // Each rest must leave the timeline by the call for rests, whatever its place in the tuplet.
    for (Pause* rest : rests)
        EXPECT_NE(std::find(calls.begin(), calls.end(), Call{"removeRestTime", rest, nullptr}), calls.end());
    EndPendingCut();
    // The tuplet is shared by three marks, so it can go only with the last of them, and it must go
    // just once.
    EXPECT_EQ(LiveObjects()["Irregular"], 0);
    EXPECT_EQ(LiveObjects()["MarkIrreg"], 0);
    EXPECT_EQ(Fault(), "");
}

TEST_F(ClipboardCutTest, AChordSymbolSharedWithAChordThatStaysStaysWithIt) {
    // A chord symbol can hold chords of several voices. This is the voice 1 chord, kept by pointer
    // so that the test can see which chord symbol it has after the cut.
    Chords* cut = ChordIn(violinChord);
    // A chord of voice 2 at the violin chord's place, in its chord symbol.
    ChordSpec spec;
    spec.x = 200;
    spec.steps = {1};
    spec.direction = 0;
    ChordSymbol* made = score->Chord(Port(), At(0), spec);
    Chords* lower = ChordIn(made);
    Stem* lowerStem = made->FirstStem();
    // The stem and the chord are moved one after the other into the violin chord's symbol. What is
    // left is an empty chord symbol, which must also leave the measure before it is deleted.
    ChordSymbolStemRel::Unlink(made, lowerStem);
    ChordSymbolStemRel::Append(violinChord, lowerStem);
    ChordSymbolChordRel::Unlink(lower);
    ChordSymbolChordRel::Append(violinChord, lower);
    MeasureMeasureSymbolRel::Unlink(made);
    delete made;
    // The chord was made in another voice, so it is unlinked there before voice 2 takes it. Only
    // then do the two chords share a symbol but not a voice.
    VoiceVoiceSymbolRel::Unlink(AsVoiceSymbol(lower));
    VoiceVoiceSymbolRel::Link(MeasureStaffVoiceRel::NewVoice(Cell(0, 0), 2), AsVoiceSymbol(lower));
    Show();
    ASSERT_EQ(Fault(), "");

    // Both chords stand at the marked place, so the voice given to the cut must decide which one
    // goes.
    allVoices = false;
    MarkAround(violinChord);
    Cut(1);
    EXPECT_EQ(Size(Lists().voiceSymbols), 1);
    EXPECT_EQ(lower->GetChordSymbol(), violinChord);
    EXPECT_EQ(MeasureMeasureSymbolRel::GetMeasure(violinChord), At(0));
    // The cut chord gets a chord symbol of its own, outside every measure, while the shared one
    // stays in place for the chord of voice 2.
    EXPECT_NE(cut->GetChordSymbol(), violinChord);
    EXPECT_EQ(MeasureMeasureSymbolRel::GetMeasure(cut->GetChordSymbol()), nullptr);
    EXPECT_EQ(Fault(), "");
    EndPendingCut();
    EXPECT_EQ(lower->GetChordSymbol(), violinChord);
    EXPECT_EQ(Fault(), "");
}

TEST_F(ClipboardCutTest, AChordTakenBackOutOfItsVoiceGoesWithTheVoiceItEmptiesAndNoTableNamesWhatWent) {
    Chords* chord = ChordIn(trebleChord);
    // The tuplet has this chord as its single member, so removing the chord has to remove the
    // tuplet and its mark as well.
    Irregular* tuplet = Irregular::Create(3, 2);
    auto* mark = new MarkIrreg(AsVoiceSymbol(chord), At(0));
    VoiceSymbolAttributeRel::Link(AsVoiceSymbol(chord), mark);
    MarkIrregIrregRel::Link(tuplet, mark);
    Stem* stem = trebleChord->FirstStem();
    Show();
    ClipboardLists& lists = Lists();
    // A made-up address that stands for the other half of the pair and is not dereferenced in this
    // test. The three tables hold the real object now as the first half, now as the second, so an
    // entry must be found from either side.
    auto* copy = reinterpret_cast<Irregular*>(uintptr_t(0x40));
    lists.tuplets.Add(TrackedCreate<TupletPairElem>("ClipboardCutTest", __LINE__, tuplet, copy));
    lists.stems.Add(
        TrackedCreate<StemPairElem>("ClipboardCutTest", __LINE__, reinterpret_cast<Stem*>(0x80), stem));
    lists.chordSymbols.Add(
        TrackedCreate<ChordSymbolPairElem>("ClipboardCutTest", __LINE__, nullptr, trebleChord));
    const Counts before = LiveObjects();
    InStep([&] { DeleteCutChord(Port(), Sheet(), Doc(), chord); });
    Counts after = LiveObjects();
    // One object of each kind has to go, the emptied voice included. A kind that has vanished
    // altogether reads as 0 here, since the lookup in the later counts adds the missing entry.
    for (const char* kind : {"Voice", "Irregular", "MarkIrreg", "Stem", "ChordSymbol", "Chord"})
        EXPECT_EQ(after[kind], before.at(kind) - 1) << kind;
    EXPECT_FALSE(lists.tuplets.IsNotEmpty());
    EXPECT_FALSE(lists.stems.IsNotEmpty());
    EXPECT_FALSE(lists.chordSymbols.IsNotEmpty());
    EXPECT_EQ(Fault(), "");
}

TEST_F(ClipboardCutTest, ADocumentSavedWithACutPendingOpensAgain) {
    AddMarks();
    MarkAll();
    Cut();
    // Loading makes a new pool current, so the source's pool is noted here and made current again
    // before the loaded one is deleted.
    NewMemoryPool* source = &Pool();
    // The saved bytes must describe a complete score by themselves, although the cut objects are
    // still alive and held only by the clipboard.
    const std::vector<uint8_t> saved = SaveBytes();
    EXPECT_EQ(LoadBytes(saved), LoadResult::Loaded);
    EXPECT_EQ(Fault(), "");
    NewMemoryPool* loaded = &Pool();
    Manager().SetCurrentPool(source);
    Manager().DeletePool(loaded);
}

TEST_F(ClipboardCutTest, APasteStepInTheSourceKeepsThePendingCutAndItsUndoToo) {
    MarkAround(violinChord);
    Cut();
    const Counts objects = LiveObjects();
    {
        // Lives only as long as the paste step. The Undo and the later step run without it, and
        // the cut has to stay pending through them too.
        KeepClipboardForPaste keep;
        // A paste changes the document.
        InStep([this] { violinRest->SetHidden(1); });
    }
    EXPECT_TRUE(Lists().pendingCut);
    EXPECT_EQ(Size(Lists().voiceSymbols), 1);
    window->Undo();
    EXPECT_TRUE(Lists().pendingCut) << "the paste was undone, not the cut";
    EXPECT_EQ(Size(Lists().voiceSymbols), 1);
    // Equal counts show that neither the paste step nor its Undo freed any of the waiting music.
    EXPECT_EQ(LiveObjects(), objects);
    // The next step of the source keeps it as well.
    InStep([] {});
    EXPECT_TRUE(Lists().pendingCut);
    EXPECT_EQ(LiveObjects(), objects);
}

TEST_F(ClipboardCutTest, AStaffRemovalEndsAPendingCutBeforeTheStavesGo) {
    // The test does not call EndPendingCut itself: the removal is expected to end the cut on its
    // own, so the hooks are installed first.
    InstallClipboardHooks();
    MarkAll();
    Cut();
    ASSERT_TRUE(Lists().pendingCut);
    InStep([&] { RemoveStaves(Port(), nullptr, Doc(), {score->ViolinGroup()}); });
    EXPECT_FALSE(Lists().pendingCut);
    EXPECT_FALSE(Lists().IsNotEmpty());
    // All notes of the score were in the cut, so the count must fall to zero. A number above that
    // would mean notes that outlived the staves.
    EXPECT_EQ(LiveObjects()["Note"], 0);
    EXPECT_EQ(Fault(), "");
    // The cut music went inside the removal's step, which stays undoable.
    EXPECT_TRUE(window->CanUndo());
    // This Undo has to bring back staves and cut music together, and the score must be consistent
    // afterwards.
    window->Undo();
    EXPECT_EQ(Fault(), "");
}

TEST_F(ClipboardCutTest, AMeasureDeletionEndsAPendingCutBeforeTheMeasuresGoButARefusalKeepsIt) {
    InstallClipboardHooks();
    MarkAll();
    Cut();
    ASSERT_TRUE(Lists().pendingCut);
    ASSERT_GT(LiveObjects()["Note"], 0);
    // Called outside an edit step. Every measure at once is refused, and the
    // cut stays pending with its music alive.
    const auto all = int16_t(DocumentMeasures(Doc()).size());
    // The refusal has to be decided before anything is freed. Otherwise a command that changes
    // nothing in the score would still cost the user the music waiting to be pasted.
    EXPECT_EQ(DeleteMeasures(Port(), nullptr, Doc(), all, 1), MeasureDeletionResult::RefusedEveryMeasure);
    EXPECT_TRUE(Lists().pendingCut);
    EXPECT_TRUE(Lists().IsNotEmpty());
    EXPECT_GT(LiveObjects()["Note"], 0);
    // The first measure goes: the cut music is freed first, once, and the
    // clipboard is empty afterwards.
    EXPECT_EQ(DeleteMeasures(Port(), nullptr, Doc(), 1, 1), MeasureDeletionResult::Deleted);
    EXPECT_FALSE(Lists().pendingCut);
    EXPECT_FALSE(Lists().IsNotEmpty());
    EXPECT_EQ(LiveObjects()["Note"], 0);
    EXPECT_EQ(Fault(), "");
}

TEST_F(ClipboardCutTest, ACutGraceChordLeavesTheGraceTimingAndGoesWithTheFinish) {
    ChordSpec spec;
    spec.x = 350;
    spec.value = 8;
    spec.steps = {6};
    spec.grace = true;
    ChordSymbol* grace = score->Chord(Port(), At(1), spec);
    Show();
    const int notes = LiveObjects()["Grace"];
    // Grace notes are counted under their own kind. Exactly one must exist here, or the zero after
    // the finish would prove nothing.
    ASSERT_EQ(notes, 1);
    MarkAround(grace);
    calls.clear();
    Cut();
    ASSERT_EQ(Size(Lists().voiceSymbols), 1);
    // The call for a grace chord names its first note, whereas the one for an ordinary chord names
    // the voice symbol.
    EXPECT_EQ(calls.back(), (Call{"removeGraceChordTime", grace->FirstStem()->FirstNote(), nullptr}));
    EndPendingCut();
    EXPECT_EQ(LiveObjects()["Grace"], 0);
    EXPECT_EQ(Fault(), "");
}

TEST_F(ClipboardCutTest, AfterACutTheNotesLeftShowTheSignsTheirMeasureAsks) {
    // An F sharp, then an F that shows its natural because of it.
    ChordSpec spec;
    spec.steps = {2};
    spec.x = 250;
    // Both chords are made from the same specification and differ only in position, so they share
    // a step and the first one's sign affects the second.
    ChordSymbol* sharp = score->Chord(Port(), At(2), spec);
    spec.x = 700;
    ChordSymbol* natural = score->Chord(Port(), At(2), spec);
    Note* first = sharp->FirstStem()->FirstNote();
    Note* second = natural->FirstStem()->FirstNote();
    uint8_t kind = 0;
    InStep([&] { ASSERT_TRUE(SetNoteAccidental(Port(), nullptr, first, "_Diesis_", kind)); });
    // Makes sure that the natural is really there, so that its absence after the cut can only come
    // from the cut.
    ASSERT_NE(FindNoteAccidental(second), nullptr);
    Show();
    // With the sharp cut, the F needs no natural any more.
    MarkAround(sharp);
    Cut();
    EXPECT_EQ(FindNoteAccidental(second), nullptr);
    EXPECT_EQ(Fault(), "");
}

TEST_F(ClipboardCutTest, ACutGoesBackIntoItsVoiceNumberAfterAnEditTookTheVoiceItEmptied) {
    // The chord is alone in voice 2, so cutting it leaves this voice empty but still in its
    // measure, where the edit below can remove it.
    Voice* emptied = VoiceVoiceSymbolRel::par(ScoreBuilder::ChordOf(voice2Chord));
    ASSERT_NE(emptied, nullptr);
    ASSERT_EQ(emptied->GetNumber(), 2);
    MeasureStaff* home = MeasureStaffVoiceRel::GetMeasureStaff(emptied);
    MarkAround(voice2Chord);
    Cut();
    ASSERT_TRUE(Lists().pendingCut);
    // An edit takes the emptied voice away; a voice of another number is made
    // where it stood in memory.
    InStep([&] {
        MeasureStaffVoiceRel::Unlink(home, emptied);
        delete emptied;
        // Number 3 differs from the cut chord's 2. If the cut remembered only a pointer, and this
        // voice took the same address, the chord would end up in voice 3.
        MeasureStaffVoiceRel::NewVoice(home, 3);
    });
    ASSERT_TRUE(Lists().pendingCut);

    // The paste goes to the first measure, while the chord was cut from the second, so the home
    // voice cannot simply be reused.
    MeasureStaff* target = Cell(0, 0);
    Measure* measure = At(0);
    System* system = SystemMeasureRel::GetSystem(measure);
    const MeasureStaffCrd caret(Doc(), DocMeasureStaffRel::GetDocStaff(target),
                                PageSystemRel::GetPage(system), system, measure, target->GetStaff(), target);
    PasteRequest request;
    request.source.document = Doc();
    request.source.pendingCut = true;
    // The reference points come from the lists, where the cut recorded them. A paste measures the
    // place of each symbol from them and carries it over to the caret.
    request.source.firstDocStaff = Lists().firstCopiedDocStaff.docStaff;
    request.source.firstMeasure = Lists().firstCopiedMeasure.measure;
    request.caret = &caret;
    request.caretPosition = 0;
    InStep([&] { EXPECT_EQ(PasteClipboard(Port(), window.get(), request), PasteResult::Pasted); });
    // Empty voices are skipped, so the list names only those with music: voice 1 from the violin
    // chord already there and voice 2 from the paste.
    std::vector<uint16_t> numbers;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(target))
        if (!voice->IsEmpty()) numbers.push_back(voice->GetNumber());
    EXPECT_EQ(numbers, (std::vector<uint16_t>{1, 2})) << "the cut chord goes back into voice 2";
    EXPECT_EQ(Fault(), "");
}
