// Beaming by the beat: joins within and across beats by the groupings of the
// note preferences, the re-beaming of a voice, removal and dissolving of
// beams with the flags coming back, and the layout of the beam line.
#include "edit/notes/BeamOperations.h"
#include "display/PageDrawContext.h"
#include "display/SheetCell.h"
#include "display/WindowSheet.h"
#include "edit/notes/BeamLayout.h"
#include "edit/notes/BeatRebeaming.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/CrossBeam.h"
#include "model/notes/Flag.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/NoteSymbolSettings.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/preferences/VoicePref.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/staves/Staff.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Drives the beaming code over small scores and reads the outcome back as a short string of group
// sizes. A test builds a score, sets the note preferences, fills the first measure with chords and
// rests, and re-beams the voice; Groups, FlagCount and the markers then show what came of it. The
// note preferences have to be made current with SetCurrentNotePref before a pass, which Rebeam
// does and which tests calling the beaming functions directly do themselves. The later tests lay a
// beam over chosen stems instead and check its line, its direction and the sides of its markers.
class BeamOperationsTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        // Slanted beams are a program setting, not part of the score, so a test that changes them
        // would influence the tests after it. The value is kept here and put back in TearDown.
        savedSlant = GetPrefSlantedBeams();
        Build(4, 4);
    }
    void TearDown() override {
        SetPrefSlantedBeams(savedSlant);
        ScoreFixture::TearDown();
    }
    // Replaces the score, so symbols, beams and notePref from an earlier build must not be used
    // afterwards. A test that needs another meter therefore calls Build first, then sets
    // preferences, then fills the measure. The meter is set on the first measure alone, the one
    // Fill writes to.
    void Build(int16_t beats, int16_t unit) {
        score.emplace().Pages({1}).AllPreferences(&port).Staves(&port).Measures(2);
        Measure* measure = score->MeasuresOf(0).at(0);
        measure->SetBeats(beats);
        measure->SetBeatUnit(unit);
        notePref = DocumentPreferencesRel::Get<NotePref>(score->GetDocument());
        ASSERT_NE(notePref, nullptr);
        // The plain starting point: rests are left out of beams and a lone note stays unbeamed.
        // Tests about rests or single-note beams switch these on themselves.
        notePref->SetSubgroupCompletion(BeamChoice::kLeaveSubgroups);
        notePref->SetSingleNoteBeam(BeamChoice::kSingleNoteUnbeamed);
        // Directions by the notes' places, whatever the voice flags say.
        DocumentPreferencesRel::Get<VoicePref>(score->GetDocument())->SetSingleVoiceOff(1);
    }
    Measure* First() { return score->MeasuresOf(0).at(0); }
    Voice* VoiceOne() { return score->VoiceAt(First(), 0); }
    // Chords of the given values (a negative value is a rest) one after another.
    std::vector<BeamSymbol*> Fill(const std::vector<int>& values, int16_t step = 5) {
        std::vector<BeamSymbol*> symbols;
        // Spreads the symbols evenly over a width of 1000 with integer steps. Eight values give a
        // gap of 111 and places from 55 to 832. The divisor is one more than the count, so an
        // empty list does not divide by zero and simply yields no symbols.
        const int32_t gap = 1000 / static_cast<int32_t>(values.size() + 1);
        int32_t x = gap / 2;
        for (int value : values) {
            // The sign carries the kind of symbol: -8 makes an eighth rest and 8 an eighth chord.
            // Both land in the same list, so indexes into the result match indexes into the
            // values.
            if (value < 0) {
                RestSpec spec;
                spec.x = x;
                spec.value = static_cast<uint8_t>(-value);
                symbols.push_back(static_cast<BeamSymbol*>(score->Rest(&port, First(), spec)));
            } else {
                ChordSpec spec;
                spec.x = x;
                spec.value = static_cast<uint8_t>(value);
                spec.steps = {step};
                // Stems start out upward, which is what makes the flag glyph names in the tests
                // below end in "up".
                spec.direction = Stem::kUp;
                symbols.push_back(StemOf(score->Chord(&port, First(), spec)));
            }
            x += gap;
        }
        return symbols;
    }
    // Goes from the chord symbol to its chord and returns the stem of the first note it meets. The
    // loop never reaches a second note; a chord without notes gives null.
    static Stem* StemOf(ChordSymbol* chordSymbol) {
        for (GenericNote* note :
             Children<ChordNoteRel>(static_cast<Chords*>(ScoreBuilder::ChordOf(chordSymbol))))
            return StemNoteRel::GetStem(note);
        return nullptr;
    }
    // Beam markers hang on a symbol through the same relation as flags, so the attributes are told
    // apart by type and markers are not counted.
    static int FlagCount(BeamSymbol* symbol) {
        int count = 0;
        for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(symbol))
            if (dynamic_cast<Flag*>(attribute)) ++count;
        return count;
    }
    // The beams of the symbols as group sizes in order: "4 4", "2 - 2" ('-' unbeamed).
    static std::string Groups(const std::vector<BeamSymbol*>& symbols) {
        // Counts runs of neighbouring symbols that share a beam. Two symbols on one beam, an
        // unbeamed one and two on another beam give "2 - 2". A beam interrupted by a foreign
        // symbol would show up as two runs.
        std::string out;
        Beam* current = nullptr;
        int run = 0;
        // Writes the run so far, if there is one, and resets it. It is needed before each change
        // of beam and once more after the loop, or the last group would be missing.
        auto flush = [&] {
            if (run > 0) out += (out.empty() ? "" : " ") + std::to_string(run);
            run = 0;
        };
        for (BeamSymbol* symbol : symbols) {
            Beam* beam = FindBeamOfBeamSymbol(symbol);
            // The test for null matters: current is null at the start and after an unbeamed
            // symbol, so comparing alone would take a row of unbeamed symbols for one beam.
            if (beam && beam == current) {
                ++run;
                continue;
            }
            flush();
            current = beam;
            if (beam)
                run = 1;
            else
                out += out.empty() ? "-" : " -";
        }
        flush();
        return out;
    }
    // Makes the preferences current before the pass, so a test can change notePref and call this
    // straight away.
    void Rebeam() {
        SetCurrentNotePref(score->GetDocument(), &port);
        RebeamVoice(&port, nullptr, VoiceOne());
    }

    // Declared before the score so that it is destroyed after it; the builder was given its
    // address.
    RecordingPort port;
    // Optional so that Build can throw the old score away and construct a new one in the middle of
    // a test.
    std::optional<ScoreBuilder> score;
    // Looked up again in each Build, because it belongs to the document of the current score.
    NotePref* notePref = nullptr;
    int16_t savedSlant = 0;
};

// One row: the meter, the grouping and subgroup choices, the note values, and the expected beams
// in the notation of Groups.
struct GroupingCase {
    int16_t beats, unit;
    int16_t grouping; // of the meter's class
    int16_t subgroup;
    std::vector<int> values;
    const char* groups;
};

TEST_F(BeamOperationsTest, AVoiceIsBeamedByTheGroupingOfItsMeter) {
    // Parentheses make eight elements of value 8. Braces would make a list of just two.
    const std::vector<int> eightEighths(8, 8);
    // In 4/4 a pair of beats holds four eighths, hence "4 4", while grouping by each beat gives "2
    // 2 2 2". The third row keeps the grouping by beats but lets the eighth beam run across them,
    // so the same notes end up under one beam. In the last row each eighth stands next to quarters
    // and has no neighbour to join.
    const GroupingCase cases[] = {
        {4, 4, BeamChoice::kPairs, BeamChoice::kSubgroupNone, eightEighths, "4 4"},
        {4, 4, BeamChoice::kEachBeat, BeamChoice::kSubgroupNone, eightEighths, "2 2 2 2"},
        {4, 4, BeamChoice::kEachBeat, BeamChoice::kSubgroupEighth, eightEighths, "8"},
        {4, 4, BeamChoice::kAllBeats, BeamChoice::kSubgroupNone, eightEighths, "8"},
        {4, 4, BeamChoice::kPairs, BeamChoice::kSubgroupNone, {8, 8, 4, 8, 8, 4}, "2 - 2 -"},
        {3, 4, BeamChoice::kTernaryEach, BeamChoice::kSubgroupNone, {8, 8, 8, 8, 8, 8}, "2 2 2"},
        {3, 4, BeamChoice::kTernaryAll, BeamChoice::kSubgroupNone, {8, 8, 8, 8, 8, 8}, "6"},
        {6, 8, BeamChoice::kCompoundThrees, BeamChoice::kSubgroupNone, {8, 8, 8, 8, 8, 8}, "3 3"},
        {6, 8, BeamChoice::kCompoundPairs, BeamChoice::kSubgroupNone, {8, 8, 8, 8, 8, 8}, "2 2 2"},
        {6, 8, BeamChoice::kCompoundAll, BeamChoice::kSubgroupNone, {8, 8, 8, 8, 8, 8}, "6"},
        {6, 8, BeamChoice::kCompoundThrees, BeamChoice::kSubgroupNone, {4, 8, 4, 8}, "- - - -"},
    };
    for (const GroupingCase& c : cases) {
        // Must come before the setters and Fill below, since it makes a new document with new
        // preferences.
        Build(c.beats, c.unit);
        // The same code goes into all three groupings, so a row need not say which class its meter
        // belongs to.
        notePref->SetBinaryBeamGrouping(c.grouping);
        notePref->SetTernaryBeamGrouping(c.grouping);
        notePref->SetCompoundBeamGrouping(c.grouping);
        notePref->SetSubgroupBeamType(c.subgroup);
        const std::vector<BeamSymbol*> symbols = Fill(c.values);
        Rebeam();
        EXPECT_EQ(Groups(symbols), c.groups) << c.beats << "/" << c.unit << " grouping " << c.grouping;
        // Re-beaming again gives the same beams.
        Rebeam();
        // The second pass starts from notes that are already beamed, so it shows that old beams
        // are replaced cleanly instead of being added to or split.
        EXPECT_EQ(Groups(symbols), c.groups) << "again, grouping " << c.grouping;
    }
}

// Asks the join rule directly, without any notes. The arguments are the beat to join, the earlier
// beat and the number of beats in the measure; the kind of join comes back through mode.
TEST_F(BeamOperationsTest, BeatGroupsAndJoinModesFollowTheChoices) {
    SetCurrentNotePref(score->GetDocument(), &port);
    int mode = 0;
    notePref->SetBinaryBeamGrouping(BeamChoice::kPairs);
    notePref->SetSubgroupBeamType(BeamChoice::kSubgroupEighth);
    // Called again after each round of preference changes, before the next question is asked.
    SetCurrentNotePref(score->GetDocument(), &port);
    // With beats in pairs, 1 and 2 belong together and join in full. From 2 to 3 the join leaves
    // the pair, so the subgroup choice decides how it is made.
    EXPECT_TRUE(CanJoinAcrossBeats(2, 1, 4, mode));
    EXPECT_EQ(mode, kJoinInGroup);
    EXPECT_TRUE(CanJoinAcrossBeats(3, 2, 4, mode));
    EXPECT_EQ(mode, kJoinByEighth);
    notePref->SetSubgroupBeamType(BeamChoice::kSubgroupLargest);
    SetCurrentNotePref(score->GetDocument(), &port);
    // The same step from beat 2 to beat 3 as above; the changed subgroup choice alters the mode
    // and not the answer.
    EXPECT_TRUE(CanJoinAcrossBeats(3, 2, 4, mode));
    EXPECT_EQ(mode, kJoinByLargest);
    // 11 beats never join; nor does a grouping code outside the table.
    EXPECT_FALSE(CanJoinAcrossBeats(2, 1, 11, mode));
    notePref->SetFiveEightBeamGrouping(BeamChoice::kFiveTwoThree);
    notePref->SetSubgroupBeamType(BeamChoice::kSubgroupNone);
    SetCurrentNotePref(score->GetDocument(), &port);
    // Five beats split as two and three: 1 and 2 join, 2 and 3 lie on either side of the split,
    // and 3 and 5 share the second part although they are not neighbours. Subgroup joins are off
    // here, so crossing the split is refused outright.
    EXPECT_TRUE(CanJoinAcrossBeats(2, 1, 5, mode));
    EXPECT_FALSE(CanJoinAcrossBeats(3, 2, 5, mode));
    EXPECT_TRUE(CanJoinAcrossBeats(5, 3, 5, mode));
}

TEST_F(BeamOperationsTest, SixteenthsJoinTheNextPairOfBeatsByTheEighthBeamOnly) {
    notePref->SetBinaryBeamGrouping(BeamChoice::kPairs);
    notePref->SetSubgroupBeamType(BeamChoice::kSubgroupEighth);
    // Beats 1 and 2 in sixteenths, then beat 3.
    const std::vector<BeamSymbol*> symbols = Fill({16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16});
    Rebeam();
    EXPECT_EQ(Groups(symbols), "12");
    // Four sixteenths fill a beat, so indexes 0 to 3 are beat 1, 4 to 7 beat 2 and 8 to 11 beat 3.
    // Markers 3 and 7 are the last of their beats, and their beam values tell how much of the beam
    // carries over to the next beat.
    std::vector<BeamMarker*> markers = FindBeamOfBeamSymbol(symbols[0])->Markers();
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(markers.size(), 12u);
    EXPECT_EQ(markers[3]->GetBeamValue(), 16); // inside the pair of beats: full depth
    EXPECT_EQ(markers[7]->GetBeamValue(), 8);  // from beat 2 to beat 3: the eighth beam only
    // The outer markers have a neighbour on one side only, and their beams point to it.
    EXPECT_EQ(markers.front()->GetSide(), BeamMarker::kRight);
    EXPECT_EQ(markers.back()->GetSide(), BeamMarker::kLeft);
}

TEST_F(BeamOperationsTest, InSixEightTheLargestValueJoinsThreesAndADottedEighthStaysAlone) {
    // The beat of 6/8 is the eighth, so the groups of three run from beat 1 to 3 and from 4 to 6.
    // The preferences have to be set again after this, because the ones from SetUp went with the
    // old score.
    Build(6, 8);
    notePref->SetCompoundBeamGrouping(BeamChoice::kCompoundThrees);
    notePref->SetSubgroupBeamType(BeamChoice::kSubgroupLargest);
    // Beats 1 and 2 in eighths, beats 3 and 4 in thirty-seconds.
    const std::vector<BeamSymbol*> symbols = Fill({8, 8, 32, 32, 32, 32, 32, 32, 32, 32});
    Rebeam();
    EXPECT_EQ(Groups(symbols), "10");
    // Indexes 0 and 1 are the eighths, 2 to 5 the thirty-seconds of beat 3 and 6 to 9 those of
    // beat 4. Marker 5 is therefore the one that crosses from the first group of three into the
    // second.
    const std::vector<BeamMarker*> markers = FindBeamOfBeamSymbol(symbols[0])->Markers();
    ASSERT_EQ(markers.size(), 10u);
    EXPECT_EQ(markers[1]->GetBeamValue(), 8);  // within the group: its own value
    EXPECT_EQ(markers[4]->GetBeamValue(), 32); // within beat 3: full depth
    EXPECT_EQ(markers[5]->GetBeamValue(), 16); // beat 3 to beat 4: half of a thirty-second

    // A dotted eighth lasts a beat and a half: never beamed.
    Build(6, 8);
    notePref->SetCompoundBeamGrouping(BeamChoice::kCompoundThrees);
    notePref->SetSubgroupBeamType(BeamChoice::kSubgroupNone);
    const std::vector<BeamSymbol*> dotted = Fill({8, 16, 8, 8});
    // The dot goes on after Fill but before the pass, because it changes where the later notes
    // fall. The dotted eighth covers 1.5 beats, the sixteenth fills beat 2 and the next eighth is
    // beat 3, so those two join. The last eighth opens the second group of three alone and stays
    // unbeamed.
    score->Dots(&port, AsVoiceSymbol(ChordNoteRel::GetChord(static_cast<Stem*>(dotted[0])->FirstNote())), 1);
    Rebeam();
    EXPECT_EQ(Groups(dotted), "- 2 -");
}

TEST_F(BeamOperationsTest, ALoneEighthGetsABeamOfItsOwnOnlyWhenSingleNoteBeamsAreOn) {
    notePref->SetBinaryBeamGrouping(BeamChoice::kEachBeat);
    notePref->SetSubgroupBeamType(BeamChoice::kSubgroupNone);
    // The eighth shares beat 1 with a rest, and rests are not beamed under the settings of Build,
    // so it has no partner.
    const std::vector<BeamSymbol*> symbols = Fill({8, -8, 4, 4, 4});
    Rebeam();
    EXPECT_EQ(Groups(symbols), "- - - - -");
    notePref->SetSingleNoteBeam(BeamChoice::kSingleNoteBeamed);
    Rebeam();
    EXPECT_EQ(Groups(symbols), "1 - - - -");
    Beam* beam = FindBeamOfBeamSymbol(symbols[0]);
    EXPECT_EQ(beam->Markers().front()->GetSide(), BeamMarker::kRight);
    EXPECT_EQ(beam->GetDirection(), Beam::kUp);
    // A beam over one note still replaces the flag.
    EXPECT_EQ(FlagCount(symbols[0]), 0);
}

TEST_F(BeamOperationsTest, RestsAreBeamedOnlyToCompleteSubgroupsAndABeamOfRestsIsDissolved) {
    notePref->SetBinaryBeamGrouping(BeamChoice::kEachBeat);
    notePref->SetSubgroupBeamType(BeamChoice::kSubgroupNone);
    // Beat 1 is an eighth and its rest, beat 2 is two rests. The first pass leaves rests out, so
    // the eighth is alone and, with single-note beams off, nothing is beamed.
    const std::vector<BeamSymbol*> symbols = Fill({8, -8, -8, -8, 4, 4, 4});
    Rebeam();
    EXPECT_EQ(Groups(symbols), "- - - - - - -");
    notePref->SetSubgroupCompletion(BeamChoice::kCompleteSubgroups);
    Rebeam();
    // The eighth and its rest share beat 1; the two rests of beat 2 are dissolved.
    EXPECT_EQ(Groups(symbols), "2 - - - - -");
}

TEST_F(BeamOperationsTest, DissolvingABeamOfRestsKeepsTheBeamTheNextNoteJoined) {
    // Two beamed rests on beat 1, then an eighth on beat 2 that cannot join
    // them and gets a beam of its own, which must still be finished.
    notePref->SetBinaryBeamGrouping(BeamChoice::kEachBeat);
    notePref->SetSubgroupBeamType(BeamChoice::kSubgroupNone);
    notePref->SetSubgroupCompletion(BeamChoice::kCompleteSubgroups);
    // Without this the eighth would stay unbeamed and there would be no second beam to lose.
    notePref->SetSingleNoteBeam(BeamChoice::kSingleNoteBeamed);
    const std::vector<BeamSymbol*> symbols = Fill({-8, -8, 8, 4, 4, 4});
    Rebeam();
    EXPECT_EQ(Groups(symbols), "- - 1 - - -");
    Beam* beam = FindBeamOfBeamSymbol(symbols[2]);
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->GetDirection(), Beam::kUp); // finished: the single-marker layout ran
    EXPECT_EQ(beam->Markers().front()->GetSide(), BeamMarker::kRight);
}

TEST_F(BeamOperationsTest, ThePassOverASheetFilesTheNewBeamsAndTakesOutTheOnesItReplaced) {
    Page* page = score->PageAt(0);
    // The sheet lives on the stack of this test, and the drawing context below points to it, which
    // is why the context is cleared at the end.
    WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
    sheet.SetPage(page);
    SetDrawContext(&port, score->GetDocument(), page, &sheet);
    notePref->SetSubgroupBeamType(BeamChoice::kSubgroupNone);
    const std::vector<BeamSymbol*> symbols = Fill(std::vector<int>(8, 8));
    // The passes run over the same symbols without a rebuild, so each one has to take apart the
    // beams of the one before: two beams become four, then one, then two again.
    const struct {
        int16_t grouping;
        const char* groups;
    } cases[] = {{BeamChoice::kPairs, "4 4"},
                 {BeamChoice::kEachBeat, "2 2 2 2"},
                 {BeamChoice::kAllBeats, "8"},
                 {BeamChoice::kPairs, "4 4"}};
    for (const auto& c : cases) {
        notePref->SetBinaryBeamGrouping(c.grouping);
        SetCurrentNotePref(score->GetDocument(), &port);
        // Goes through the symbols themselves and not the voice, and is given the sheet so that
        // the beams are filed in it.
        RebeamBeamSymbols(&port, &sheet, symbols);
        ASSERT_EQ(Groups(symbols), c.groups);
        // The sheet holds the chords and the first marker of each beam now
        // made, and nothing of the beams the pass took apart.
        std::set<const DrawPatch*> expected;
        for (BeamSymbol* symbol : symbols) {
            // The chord symbol is what the sheet files for a note, so the stem has to be traced
            // back to it. Inserting the first marker once per symbol is harmless in a set: "4 4"
            // gives 8 chords and 2 markers, 10 entries in all, and "2 2 2 2" gives 12.
            expected.insert(ChordSymbolStemRel::GetChordSymbol(static_cast<Stem*>(symbol)));
            expected.insert(FindBeamOfBeamSymbol(symbol)->Markers().front());
        }
        // An object may be listed in more than one cell; the set counts it once.
        std::set<const DrawPatch*> filed;
        for (int32_t cell = 0; cell < sheet.CellCount(); ++cell)
            for (const SheetEntry& entry : sheet.Cell(cell).entries)
                filed.insert(entry.object);
        // Equality checks both directions: a new beam that was not filed and an old one left
        // behind each make the sets differ.
        EXPECT_EQ(filed, expected) << c.groups;
    }
    // Drops the pointers to the page and to the local sheet before the sheet is destroyed.
    SetDrawContext(nullptr, nullptr, nullptr, nullptr);
}

TEST_F(BeamOperationsTest, RemovingTheSymbolsOfABeamDeletesItAndGivesTheFlagsBack) {
    notePref->SetBinaryBeamGrouping(BeamChoice::kPairs);
    notePref->SetSubgroupBeamType(BeamChoice::kSubgroupNone);
    const std::vector<BeamSymbol*> symbols = Fill({8, 8, 8, 8, 4, 4});
    for (BeamSymbol* symbol : symbols)
        EXPECT_LE(FlagCount(symbol), 1);
    Rebeam();
    EXPECT_EQ(Groups(symbols), "4 - -");
    EXPECT_EQ(FlagCount(symbols[0]), 0);
    // Taken before the removal, because symbols[0] no longer leads to the beam afterwards. The
    // beam itself lives on, with three markers left.
    Beam* beam = FindBeamOfBeamSymbol(symbols[0]);
    RemoveFromBeam(&port, nullptr, symbols[0]);
    // The marker left the beam's list: three remain.
    EXPECT_EQ(beam->Markers().size(), 3u);
    EXPECT_EQ(FindBeamOfBeamSymbol(symbols[0]), nullptr);
    EXPECT_EQ(FlagCount(symbols[0]), 1);
    // One symbol is enough to take the whole remaining beam apart. The true answer means there was
    // a beam to undo.
    EXPECT_TRUE(Unbeam(&port, nullptr, symbols[1], false));
    // Starts at 0 on purpose: the symbol removed earlier must still have one flag and not have
    // gained a second.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(FindBeamOfBeamSymbol(symbols[i]), nullptr);
        EXPECT_EQ(FlagCount(symbols[i]), 1) << i;
    }
    // The symbol is already free, so there is nothing left to undo.
    EXPECT_FALSE(Unbeam(&port, nullptr, symbols[1], false));
}

TEST_F(BeamOperationsTest, FlagGlyphHoldersAreCountedBackAfterBeamingAndUnbeaming) {
    notePref->SetBinaryBeamGrouping(BeamChoice::kPairs);
    notePref->SetSubgroupBeamType(BeamChoice::kSubgroupNone);
    const std::vector<BeamSymbol*> symbols = Fill({8, 8, 8, 8, 4, 4});
    Document* document = score->GetDocument();
    SetCurrentNotePref(document, &port);
    // Gives the stems their flags before counting, so that the count taken below includes the four
    // eighths.
    for (BeamSymbol* symbol : symbols)
        RestoreFlag(symbol);
    // The name is the value, a marker byte and the stem direction. The hex escape ends at the "u",
    // which is not a hex digit, so the string reads as intended.
    FontSymbol* glyph = DocumentFontSymbolRel::Find(document, "8\xA1up");
    ASSERT_NE(glyph, nullptr);
    const int16_t before = glyph->GetRefCount();
    RebeamVoice(&port, nullptr, VoiceOne());
    EXPECT_EQ(Groups(symbols), "4 - -");
    // Looked up afresh because a glyph whose last holder is gone may leave the document. The older
    // pointer is not used again, and a missing glyph counts as 0 below.
    FontSymbol* after = DocumentFontSymbolRel::Find(document, "8\xA1up");
    // Every flag of the four beamed stems released its glyph.
    EXPECT_EQ(after ? after->GetRefCount() : 0, before - 4);
    // Undoing the beam from one symbol brings back four flags, so the count must return to where
    // it began.
    Unbeam(&port, nullptr, symbols[0], false);
    glyph = DocumentFontSymbolRel::Find(document, "8\xA1up");
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->GetRefCount(), before);
}

TEST_F(BeamOperationsTest, ACrossStaffBeamIsKeptThroughReBeaming) {
    notePref->SetBinaryBeamGrouping(BeamChoice::kAllBeats);
    notePref->SetSubgroupBeamType(BeamChoice::kSubgroupNone);
    const std::vector<BeamSymbol*> symbols = Fill({8, 8, 8, 8, 4, 4});
    // Built by hand over the first two eighths: each symbol gets a marker for an eighth with one
    // beam, and both markers are linked to the cross beam in the order of the notes.
    auto* cross = new CrossBeam();
    cross->SetDirection(Beam::kUp);
    for (int i = 0; i < 2; ++i) {
        auto* marker = new BeamMarker(0);
        BeamSymbolAttributeRel::Link(symbols[i], marker);
        marker->SetNoteValue(8);
        marker->SetBeamValue(8);
        BeamBeamMarkerRel::Link(cross, marker);
    }
    SetCurrentNotePref(score->GetDocument(), &port);
    // Without the cross-staff flag the beam stays, and the answer is yes all the same.
    EXPECT_TRUE(Unbeam(&port, nullptr, symbols[0], false));
    EXPECT_EQ(FindBeamOfBeamSymbol(symbols[0]), cross);
    Rebeam();
    EXPECT_EQ(FindBeamOfBeamSymbol(symbols[0]), cross);
    EXPECT_EQ(FindBeamOfBeamSymbol(symbols[1]), cross);
    // Grouping by all beats would put the four eighths under one beam. The kept cross beam holds
    // the first two, so the other two form a beam of their own.
    EXPECT_EQ(Groups(symbols), "2 2 - -");
    EXPECT_NE(FindBeamOfBeamSymbol(symbols[2]), cross);
    // The recording pass gives the other eighths the same beam.
    RebeamRecorded(&port, nullptr, score->GetDocument(), {symbols[2], symbols[3], symbols[4], symbols[5]});
    EXPECT_EQ(Groups(symbols), "2 2 - -");
    // The last argument now allows cross-staff beams to be undone. The ordinary beam over the next
    // two eighths stays.
    EXPECT_TRUE(Unbeam(&port, nullptr, symbols[0], true));
    EXPECT_EQ(Groups(symbols), "- - 2 - -");
}

TEST_F(BeamOperationsTest, AGraceStemIsNeverBeamedAndTakesNoTimeFromTheBeat) {
    notePref->SetBinaryBeamGrouping(BeamChoice::kEachBeat);
    notePref->SetSubgroupBeamType(BeamChoice::kSubgroupNone);
    ChordSpec grace;
    // Fill places its first chord at 83 for five values, so 50 puts the grace note ahead of it.
    grace.x = 50;
    grace.value = 8;
    grace.grace = true;
    Stem* graceStem = StemOf(score->Chord(&port, First(), grace));
    std::vector<BeamSymbol*> symbols = Fill({8, 8, 4, 4, 4});
    // Put at the front so that the first mark in the expected string stands for the grace stem. If
    // it used up an eighth's time, the two eighths would fall into different beats and neither
    // would be beamed.
    symbols.insert(symbols.begin(), graceStem);
    Rebeam();
    // The two eighths after the grace note still share beat 1.
    EXPECT_EQ(Groups(symbols), "- 2 - - -");
    std::string flag;
    for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(graceStem))
        if (auto* each = dynamic_cast<Flag*>(attribute)) flag = std::string(each->GetGlyph()->GetName());
    // The stem may or may not carry a flag after the pass. If not, one is restored, so the name is
    // checked either way; it has a "Grace" prefix that ordinary flags lack.
    if (flag.empty()) {
        RestoreFlag(graceStem);
        for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(graceStem))
            if (auto* each = dynamic_cast<Flag*>(attribute)) flag = std::string(each->GetGlyph()->GetName());
    }
    EXPECT_EQ(flag, "Grace8\xA1up");
}

TEST_F(BeamOperationsTest, TheFlagOfAValueIsNamedByTheValue) {
    // The direction is not part of this name; the full glyph names above have "up" after it.
    EXPECT_EQ(FlagNameForValue(8), "8\xA1");
    EXPECT_EQ(FlagNameForValue(128), "128\xA1");
    // A quarter has no flag, and asking for one must end the process. GoogleTest runs the call in
    // a child process and searches its error output for a 0.
    EXPECT_DEATH(FlagNameForValue(4), "0");
}

// One row: the steps of four eighths, whether slanting is on, and the expected side and slope. No
// stem direction is given, so the side has to follow from the notes: an average step of 4.5 or 5
// puts the beam above, 7 or 7.5 below.
struct LineCase {
    std::vector<int16_t> steps;
    int16_t slanted;
    uint8_t side;
    int slopeSign; // of the line's y from start to end: -1 rising, 0 level, 1 falling
};

TEST_F(BeamOperationsTest, TheBeamLineFollowsTheNotes) {
    const LineCase cases[] = {
        {{3, 4, 5, 6}, 1, Beam::kUp, -1},  // rising, slanted: the line rises
        {{3, 4, 5, 6}, 0, Beam::kUp, 0},   // the same with slanted beams off: level
        {{9, 8, 7, 6}, 1, Beam::kDown, 1}, // falling high notes: below, falling
        {{5, 5, 5, 5}, 1, Beam::kUp, 0},   // the middle line on average: above, level
        {{7, 7, 7, 7}, 1, Beam::kDown, 0}, // above the middle: below
    };
    for (const LineCase& c : cases) {
        Build(4, 4);
        // Set for each row, since the rows differ in it.
        SetPrefSlantedBeams(c.slanted);
        std::vector<BeamSymbol*> symbols;
        int32_t x = 100;
        for (int16_t step : c.steps) {
            ChordSpec spec;
            spec.x = x;
            spec.value = 8;
            spec.steps = {step};
            symbols.push_back(StemOf(score->Chord(&port, First(), spec)));
            x += 200;
        }
        Beam* beam = score->BeamOver(&port, symbols, BeamSpec{});
        const BeamLine line = ComputeBeamLine(&port, beam);
        EXPECT_EQ(beam->GetDirection(), c.side) << "first step " << c.steps.front();
        const int32_t dy = line.end.v - line.start.v;
        // Reduces the difference to its sign, -1, 0 or 1. Y grows downward, so a line that rises
        // to the right has a negative difference.
        EXPECT_EQ((dy > 0) - (dy < 0), c.slopeSign) << "first step " << c.steps.front();
        // Has to run before the markers are read, as it brings the stems and markers to the
        // computed line.
        FitBeamSymbolsToLine(&port, beam, nullptr, line);
        for (BeamMarker* marker : beam->Markers()) {
            const Point at = marker->GetPoint(&port);
            // The height of the line at the marker's own x: a marker a third of the way along gets
            // a third of the rise. Multiplying before dividing keeps the integer result close, and
            // the tolerance of 2 takes up the remaining rounding. The divisor is the width of the
            // line, so the chords must stand at different places.
            const int32_t expected = line.start.v + (line.end.v - line.start.v) * (at.h - line.start.h) /
                                                        (line.end.h - line.start.h);
            EXPECT_NEAR(at.v, expected, 2) << "first step " << c.steps.front();
        }
    }
}

TEST_F(BeamOperationsTest, LevelNotesPutTheBeamTheNoteDistanceBeyondThem) {
    std::vector<BeamSymbol*> symbols;
    for (int32_t x : {200, 600}) {
        ChordSpec spec;
        spec.x = x;
        spec.value = 8;
        spec.steps = {3};
        symbols.push_back(StemOf(score->Chord(&port, First(), spec)));
    }
    Beam* beam = score->BeamOver(&port, symbols, BeamSpec{});
    const BeamLine line = ComputeBeamLine(&port, beam);
    Staff* staff = score->StaffAt(0, 0);
    const int32_t ls = staff->GetLineSpace();
    // Step 1 lies on the bottom line and each step is half a line space higher, so step 3 is one
    // space up. With a space of 10 that is 15 less 5, or 10 above the bottom.
    const int32_t noteY = staff->GetBottom() - (ls / 2) * 3 + ls / 2;
    EXPECT_EQ(line.start.v, line.end.v);
    // The note distance is a percentage of the line space. It is subtracted because the beam lies
    // above the notes and y grows downward.
    EXPECT_EQ(line.start.v, noteY - ls * gNoteSymbols.beamNoteDistance / 100);
}

TEST_F(BeamOperationsTest, ABeamAcrossTwoStavesTakesItsReferenceOnTheStaffItLiesBy) {
    // Chords of the treble staff with notes high on the bass staff, one stem each.
    std::vector<BeamSymbol*> symbols;
    for (int32_t x : {200, 600}) {
        ChordSpec spec;
        spec.docStaff = 1;
        spec.x = x;
        spec.value = 8;
        spec.steps = {3};
        spec.crossStaff = 2;
        spec.crossSteps = {9};
        spec.direction = Stem::kDown;
        symbols.push_back(StemOf(score->Chord(&port, First(), spec)));
    }
    Beam* beam = score->BeamOver(&port, symbols, BeamSpec{});
    // With slanting off the line is level, so checking its start is enough.
    SetPrefSlantedBeams(0);
    const BeamLine line = ComputeBeamLine(&port, beam);
    // The average step (3 and 9) is above the middle line: the beam goes below,
    // a note distance under the lowest note of the lower staff.
    EXPECT_EQ(beam->GetDirection(), Beam::kDown);
    Staff* bass = score->StaffAt(0, 2);
    const int32_t ls = bass->GetLineSpace();
    // Step 9 is four spaces above the bottom line of the bass staff: with a space of 10, 45 less
    // 5. The distance is added here because the beam lies below the note.
    EXPECT_EQ(line.start.v,
              bass->GetBottom() - (ls / 2) * 9 + ls / 2 + ls * gNoteSymbols.beamNoteDistance / 100);
}

// The values of the beamed notes and the side expected for each marker, in the same order.
struct SideCase {
    std::vector<uint8_t> values;
    std::vector<uint8_t> sides;
};

TEST_F(BeamOperationsTest, PartialBeamsPointToTheSideOfTheirNeighbours) {
    // The first marker points right and the last left in each row. In between, a sixteenth with an
    // eighth on both sides points left, but next to a thirty-second it points towards that shorter
    // note. Likewise the thirty-second between an eighth and a sixteenth points to the sixteenth.
    const SideCase cases[] = {
        {{8, 16, 8}, {'R', 'L', 'L'}},          {{8, 16, 32}, {'R', 'R', 'L'}},         {{16, 8}, {'R', 'L'}},
        {{16, 32, 8, 8}, {'R', 'L', 'R', 'L'}}, {{8, 32, 16, 8}, {'R', 'R', 'R', 'L'}},
    };
    for (const SideCase& c : cases) {
        Build(4, 4);
        std::vector<BeamSymbol*> symbols;
        int32_t x = 100;
        for (uint8_t value : c.values) {
            ChordSpec spec;
            spec.x = x;
            spec.value = value;
            symbols.push_back(StemOf(score->Chord(&port, First(), spec)));
            x += 200;
        }
        Beam* beam = score->BeamOver(&port, symbols, BeamSpec{});
        // Works out the sides from the note values, so it has to run before they are read.
        PrepareBeamMarkers(beam);
        std::vector<uint8_t> sides;
        for (BeamMarker* marker : beam->Markers())
            sides.push_back(marker->GetSide());
        EXPECT_EQ(sides, c.sides);
    }
}

} // namespace
