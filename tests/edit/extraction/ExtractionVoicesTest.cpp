// The voices of a part extraction, end to end on a score of violin and piano:
// each part holds exactly the music of its staves (voices, chords with their
// notes, grace chords, rests, dots), one beam per source beam with its
// markers in order, one cross-staff beam held by its measure, ties with both
// ends and none with one, a tuplet per measure, the velocities of the notes;
// shared stems give whole chord symbols; the part saves, loads back and
// draws (build/artifacts/extracted-part-page.png), and the score it comes
// from is left byte for byte as it was.
#include "edit/extraction/ExtractionVoices.h"
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "edit/clipboard/PasteVoiceSupport.h"
#include "edit/extraction/ExtractionPasses.h"
#include "edit/extraction/ExtractionSession.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/TieInsertion.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/Accident.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/CrossBeam.h"
#include "model/notes/Dot.h"
#include "model/notes/Flag.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/NoteOn.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "store/CurrentPoolScope.h"
#include "support/PageInk.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/StaffMusic.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The tests write one small score, extract chosen instruments from it into a second document, and
// walk that document's relations to see that the music arrived whole. A fixture builds the score
// before each test. Extract then opens a session for the chosen staff entries and runs the passes,
// and Part gives the resulting document. Saving and loading work on the current pool, so a
// CurrentPoolScope decides whether they mean the score or the part. The playback callbacks and the
// recorded lists outlive a single test, so callbacks are installed before an extraction and
// removed in TearDown.
constexpr int kExtractionVoicesTestViolin = 0; // staff entries of the first system
// Entry numbers and document staff numbers are two separate counts. The piano is entry 1 but
// covers document staves 1 and 2, while the violin is 0 in both, which is why its one constant
// serves for either.
constexpr int kExtractionVoicesTestPiano = 1;
constexpr int kExtractionVoicesTestTreble = 1; // document staves
constexpr int kExtractionVoicesTestBass = 2;
constexpr uint8_t kExtractionVoicesTestBassClef = 2;
constexpr uint8_t kWhole = 1;
constexpr uint8_t kHalf = 2;
constexpr uint8_t kQuarter = 4;
constexpr uint8_t kEighth = 8;
constexpr uint8_t kUp = Stem::kUp;
constexpr uint8_t kDown = Stem::kDown;
constexpr int kMeasuresPerSystem = 2;
// One velocity for each note of the three-note chord {3, 5, 7}. WriteMusic indexes this array by
// note, so a larger chord there needs more entries here. The values differ so that a swapped order
// shows up.
constexpr int16_t kVelocities[] = {40, 80, 100};
constexpr int32_t kTieCurvature = 750;

std::vector<DocStaff*> DocStaves(Document* document) {
    return CollectChildren<DocumentDocStaffRel>(document);
}

// A measure also holds symbols of other kinds, such as cross-staff beams, so the cast filters them
// out. The result keeps the order of the measure's relation, on which callers that take the front
// element depend.
std::vector<ChordSymbol*> ChordSymbolsOf(Measure* measure) {
    std::vector<ChordSymbol*> chordSymbols;
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
        if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol)) chordSymbols.push_back(chordSymbol);
    return chordSymbols;
}

// A stem shared by two staves hangs on one chord symbol, so it is listed once here and its notes
// from both staves are reached through it.
std::vector<Stem*> StemsOf(Measure* measure) {
    std::vector<Stem*> stems;
    for (ChordSymbol* chordSymbol : ChordSymbolsOf(measure))
        for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol))
            stems.push_back(stem);
    return stems;
}

// The first beam marker found decides the answer. A holder without any marker gives null, which
// the callers use to tell beamed stems from the rest.
Beam* BeamOfInExtractionVoicesTest(BeamSymbol* holder) {
    for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(holder))
        if (auto* marker = dynamic_cast<BeamMarker*>(attribute)) return BeamBeamMarkerRel::GetBeam(marker);
    return nullptr;
}

// The holder must be a stem or a rest. Anything that is not a stem is cast to Pause unchecked, so
// a new kind of beam holder needs its own branch before the last line.
int32_t HolderX(BeamMarker* marker) {
    BeamSymbol* holder = BeamSymbolAttributeRel::GetBeamSymbol(marker);
    if (auto* stem = dynamic_cast<Stem*>(holder)) return stem->GetPlacement().x;
    return static_cast<Pause*>(holder)->GetOffset().h;
}

// Every note of a chord, grace notes aside, sounds: it has its note-on.
void ExpectNotesSound(Document* document) {
    for (Measure* measure : DocumentMeasures(document))
        for (Stem* stem : StemsOf(measure))
            for (GenericNote* note : Children<StemNoteRel>(stem))
                if (!dynamic_cast<GraceChord*>(ChordNoteRel::GetChord(note))) {
                    EXPECT_NE(FindNoteOnEvent(note), nullptr);
                }
}

// Every chord symbol holds a stem, every stem a note, and each note of a
// stem belongs to a chord of the stem's chord symbol.
void ExpectChordSymbolsWhole(Document* document) {
    for (Measure* measure : DocumentMeasures(document))
        for (ChordSymbol* chordSymbol : ChordSymbolsOf(measure)) {
            EXPECT_NE(chordSymbol->FirstStem(), nullptr) << "a chord symbol without stem";
            // The loop starts from the stem and goes up through the note's chord. A note copied
            // onto the right stem but left in a chord of another chord symbol therefore fails,
            // even though both links exist.
            for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol)) {
                EXPECT_FALSE(stem->IsEmpty()) << "a stem without notes";
                for (GenericNote* note : Children<StemNoteRel>(stem))
                    EXPECT_EQ(ChordSymbolChordRel::GetChordSymbol(ChordNoteRel::GetChord(note)), chordSymbol);
            }
        }
}

// The ties that hang on the document's notes, each with its marks.
std::vector<TieValue*> TiesOf(Document* document) {
    std::vector<TieValue*> ties;
    for (Measure* measure : DocumentMeasures(document))
        for (Stem* stem : StemsOf(measure))
            for (GenericNote* note : Children<StemNoteRel>(stem))
                for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
                    if (auto* mark = dynamic_cast<MarkValue*>(attribute)) {
                        TieValue* tie = TieValueMarkValueRel::GetTieValue(mark);
                        // A complete tie is met twice, once at the mark on either note, so it is
                        // added only the first time. A tie with a single mark would count as one
                        // as well, which is why tests check the number of marks besides the number
                        // of ties.
                        if (std::find(ties.begin(), ties.end(), tie) == ties.end()) ties.push_back(tie);
                    }
    return ties;
}

class ExtractionVoicesTest : public ScoreFixture {
protected:
    // The port gets its zoom and drawing surface before the builder uses it to lay out the score.
    // The score's preferences are applied before clefs, time signatures and music are written.
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = 400;
        port.SetHDC(&surface.dc);
        score.emplace().Pages({2}).AllPreferences(&port).Staves(&port).Measures(kMeasuresPerSystem);
        ApplyAllPreferences(Source());
        for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff) {
            score->Clef(&port, At(0), staff,
                        staff == kExtractionVoicesTestBass ? kExtractionVoicesTestBassClef
                                                           : ClafKinds::kTreble);
            score->Time(&port, At(0), staff, 4, 4);
        }
        WriteMusic();
    }
    // The session ends while the base fixture still stands. Installing an empty timeline removes
    // callbacks that a test left behind, which would otherwise go on recording in the next test,
    // and the static list is emptied because it outlives the fixture object.
    void TearDown() override {
        session.reset();
        PlaybackUpkeep::Install({});
        joined.clear();
        ScoreFixture::TearDown();
    }

    Document* Source() const { return score->GetDocument(); }
    // Measures are numbered through the whole score, two to a system: measure 3 gives system 3 / 2
    // = 1 and place 3 % 2 = 1. A number beyond the system's measures throws from at().
    Measure* At(int measure) const {
        return score->MeasuresOf(measure / kMeasuresPerSystem).at(measure % kMeasuresPerSystem);
    }
    ChordSymbol* Chord(int measure, int staff, int32_t x, std::vector<int16_t> steps, uint8_t value,
                       uint8_t direction, bool grace = false) {
        ChordSpec spec;
        spec.docStaff = staff;
        spec.x = x;
        spec.steps = std::move(steps);
        spec.value = value;
        spec.direction = direction;
        spec.grace = grace;
        return score->Chord(&port, At(measure), spec);
    }
    Pause* Rest(int measure, int staff, int32_t x, uint8_t value) {
        RestSpec spec;
        spec.docStaff = staff;
        spec.x = x;
        spec.value = value;
        return score->Rest(&port, At(measure), spec);
    }
    // One Irregular of three in the time of two serves all the chords, and each chord gets its own
    // mark pointing to it. The marks are created for a single measure, so the chords passed must
    // all stand in that measure.
    void Triplet(int measure, const std::vector<ChordSymbol*>& chords) {
        Irregular* tuplet = Irregular::Create(3, 2);
        for (ChordSymbol* chordSymbol : chords) {
            VoiceSymbol* chord = ScoreBuilder::ChordOf(chordSymbol);
            auto* mark = new MarkIrreg(chord, At(measure));
            VoiceSymbolAttributeRel::Link(chord, AsVoiceSymbolAttribute(mark));
            MarkIrregIrregRel::Link(tuplet, mark);
        }
    }
    // The tie joins the first note of each chord's first stem, and the order of the arguments
    // decides which note is its beginning. CreateTie fills in both marks, so the shape can only be
    // set afterwards.
    static void Tie(ChordSymbol* first, ChordSymbol* last) {
        MarkValue* a = nullptr;
        MarkValue* b = nullptr;
        CreateTie(first->FirstStem()->FirstNote(), last->FirstStem()->FirstNote(), a, b,
                  TieValue::kAutomatic);
        SetTieShape(a, b, kTieCurvature);
    }
    // The four stems beamed by a cross-staff beam of the measure.
    void CrossBeamOver(int measure, const std::vector<BeamSymbol*>& stems) {
        // An ordinary beam is built first so that the builder works out the direction and makes
        // the markers; both are then handed over to the cross-staff beam.
        Beam* plain = score->BeamOver(&port, stems, BeamSpec{});
        auto* cross = new CrossBeam();
        cross->SetDirection(plain->GetDirection());
        // The markers are gathered into a list first, because unlinking changes the very relation
        // that would otherwise be walked.
        for (BeamMarker* marker : CollectChildren<BeamBeamMarkerRel>(plain)) {
            BeamBeamMarkerRel::Unlink(marker);
            BeamBeamMarkerRel::Link(cross, marker);
        }
        // The plain beam goes only once its last marker has moved to the cross-staff beam, so no
        // marker is left pointing to a deleted beam.
        delete plain;
        MeasureMeasureSymbolRel::Link(At(measure), cross);
    }

    // Two systems of 4/4: a beam over four eighths and a half note tied over
    // the barline on the violin, a cross-staff beam over the piano's staves;
    // a triplet on the violin in the second and third measures; a chord of
    // three notes with their velocities, a grace chord, a dotted quarter and
    // rests on the treble staff; two voices on the bass staff.
    void WriteMusic() {
        // Steps 5, 6, 7 and 8 at x 80, 260, 440 and 620. The rising positions let a test compare
        // marker order with the order on the page, and with the half note at 800 the measure is
        // full.
        std::vector<BeamSymbol*> eighths;
        for (int i = 0; i < 4; ++i)
            eighths.push_back(
                Chord(0, kExtractionVoicesTestViolin, 80 + 180 * i, {int16_t(5 + i)}, kEighth, kUp)
                    ->FirstStem());
        score->BeamOver(&port, eighths, BeamSpec{});
        tiedFrom = Chord(0, kExtractionVoicesTestViolin, 800, {6}, kHalf, kUp);
        tiedTo = Chord(1, kExtractionVoicesTestViolin, 100, {6}, kHalf, kUp);
        Tie(tiedFrom, tiedTo);
        std::vector<BeamSymbol*> crossing;
        // Even turns go to the treble staff and odd ones to the bass: steps 3, 8, 1 and 6 in that
        // order. Treble stems point down and bass stems up, so they meet in the space between the
        // staves where the beam runs.
        for (int i = 0; i < 4; ++i) {
            const bool treble = i % 2 == 0;
            crossing.push_back(Chord(0, treble ? kExtractionVoicesTestTreble : kExtractionVoicesTestBass,
                                     80 + 180 * i, {int16_t(treble ? 3 - i : 9 - i)}, kEighth,
                                     treble ? kDown : kUp)
                                   ->FirstStem());
        }
        CrossBeamOver(0, crossing);
        Rest(0, kExtractionVoicesTestTreble, 800, kHalf);
        Rest(0, kExtractionVoicesTestBass, 800, kHalf);

        // A half note, a triplet of eighths worth one quarter and a quarter rest fill the 4/4
        // measure.
        Triplet(1, {Chord(1, kExtractionVoicesTestViolin, 560, {7}, kEighth, kUp),
                    Chord(1, kExtractionVoicesTestViolin, 660, {8}, kEighth, kUp),
                    Chord(1, kExtractionVoicesTestViolin, 760, {9}, kEighth, kUp)});
        Rest(1, kExtractionVoicesTestViolin, 880, kQuarter);
        velocityChord = Chord(1, kExtractionVoicesTestTreble, 100, {3, 5, 7}, kHalf, kUp);
        // The grace chord stands before the dotted quarter and takes no time of its own: half,
        // dotted quarter and eighth rest already make up the four quarters. It is the only grace
        // chord in the score.
        Chord(1, kExtractionVoicesTestTreble, 520, {6}, kEighth, kUp, true);
        score->Dots(&port,
                    ScoreBuilder::ChordOf(Chord(1, kExtractionVoicesTestTreble, 600, {4}, kQuarter, kUp)), 1);
        Rest(1, kExtractionVoicesTestTreble, 880, kEighth);
        Chord(1, kExtractionVoicesTestBass, 100, {5}, kHalf, kUp);
        Chord(1, kExtractionVoicesTestBass, 600, {4}, kHalf, kUp);
        ChordSymbol* low = Chord(1, kExtractionVoicesTestBass, 100, {1}, kWhole, Stem::kDownHidden);
        VoiceSymbol* lowChord = ScoreBuilder::ChordOf(low);
        // The builder has already put the whole note into a voice, so it is taken out there before
        // being linked to the new voice 2. The two half notes stay behind, and the bass staff ends
        // up with two voices sounding at once.
        VoiceVoiceSymbolRel::Unlink(lowChord);
        VoiceVoiceSymbolRel::Link(
            MeasureStaffVoiceRel::NewVoice(score->MeasureStaffAt(At(1), kExtractionVoicesTestBass), 2),
            lowChord);

        Triplet(2, {Chord(2, kExtractionVoicesTestViolin, 100, {5}, kEighth, kUp),
                    Chord(2, kExtractionVoicesTestViolin, 220, {6}, kEighth, kUp),
                    Chord(2, kExtractionVoicesTestViolin, 340, {7}, kEighth, kUp)});
        Chord(2, kExtractionVoicesTestViolin, 500, {8}, kQuarter, kUp);
        Chord(2, kExtractionVoicesTestViolin, 700, {9}, kHalf, kDown);
        Rest(2, kExtractionVoicesTestTreble, 500, kWhole);
        Rest(2, kExtractionVoicesTestBass, 500, kWhole);
        for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
            Rest(3, staff, 500, kWhole);

        // The chord's notes sound with their own velocities.
        auto* chord = static_cast<Chords*>(ScoreBuilder::ChordOf(velocityChord));
        // The sound events are made before the velocities are set, since a velocity is kept in a
        // note's note-on.
        CreateSymbolSoundEvents(&port, VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord)), AsVoiceSymbol(chord));
        size_t i = 0;
        for (GenericNote* note : Children<ChordNoteRel>(chord))
            ASSERT_TRUE(PlaybackUpkeep::SetNoteVelocity(note, kVelocities[i++]));
    }

    std::vector<MultiStaff*> Entries(const std::vector<int>& entries) const {
        std::vector<MultiStaff*> chosen;
        for (int entry : entries)
            chosen.push_back(score->EntryAt(0, entry));
        return chosen;
    }
    // The staves come out in the order the part is expected to hold them, because the music of
    // both lists is compared as a whole. For both entries the result is violin, treble, bass.
    std::vector<DocStaff*> SourceStaves(const std::vector<int>& entries) const {
        std::vector<DocStaff*> staves;
        for (int entry : entries) {
            if (entry == kExtractionVoicesTestViolin)
                staves.push_back(score->DocStaffAt(kExtractionVoicesTestViolin));
            if (entry == kExtractionVoicesTestPiano) {
                staves.push_back(score->DocStaffAt(kExtractionVoicesTestTreble));
                staves.push_back(score->DocStaffAt(kExtractionVoicesTestBass));
            }
        }
        return staves;
    }
    // Opens an extraction of the staff entries and copies the whole score.
    ExtractionSession& Extract(const std::vector<int>& entries) {
        // A session still open from an earlier call is destroyed before the new one is built.
        session.emplace(Source(), Entries(entries));
        // The passes are given only the port and not the session, so the session has to be open
        // before they run.
        RunExtractionPasses(&port);
        return *session;
    }
    Document* Part() const { return session->Extracted(); }
    Measure* PartMeasure(int index) const { return DocumentMeasures(Part()).at(size_t(index)); }

    // Records the notes whose events the ties join.
    void RecordJoinedTies() {
        // Callbacks that are not set here stay empty. The lambda captures nothing and can reach
        // the list only because that list is static.
        PlaybackUpkeep::Timeline timeline{};
        timeline.joinTiedNoteEvents = [](GenericNote* first, GenericNote* last) {
            joined.push_back({first, last});
        };
        PlaybackUpkeep::Install(timeline);
    }

    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    // Members are destroyed in reverse order, so the session goes before the score it reads from,
    // and the score before the port and the surface.
    std::optional<ScoreBuilder> score;
    std::optional<ExtractionSession> session;
    ChordSymbol* tiedFrom = nullptr;
    ChordSymbol* tiedTo = nullptr;
    ChordSymbol* velocityChord = nullptr;
    static inline std::vector<std::pair<GenericNote*, GenericNote*>> joined;
};

struct PartCaseInExtractionVoicesTest {
    const char* name;
    std::vector<int> entries;
};

TEST_F(ExtractionVoicesTest, EachPartHoldsExactlyTheMusicOfItsStavesAndSavesAndLoadsBack) {
    // Taken before any extraction, as the reference for all three cases. A change that one case
    // made to the score would also show in the cases after it.
    const std::vector<uint8_t> before = SaveBytes();
    for (const PartCaseInExtractionVoicesTest& part :
         {PartCaseInExtractionVoicesTest{"violin", {kExtractionVoicesTestViolin}},
          PartCaseInExtractionVoicesTest{"piano", {kExtractionVoicesTestPiano}},
          PartCaseInExtractionVoicesTest{"both",
                                         {kExtractionVoicesTestViolin, kExtractionVoicesTestPiano}}}) {
        SCOPED_TRACE(part.name);
        Extract(part.entries);
        EXPECT_EQ(MusicOf(Part(), DocStaves(Part())), MusicOf(Source(), SourceStaves(part.entries)));
        ExpectChordSymbolsWhole(Part());
        ExpectNotesSound(Part());
        {
            // Inside this scope saving and loading act on the part's pool, and outside it on the
            // score's. The document is fetched from the pool again after loading instead of being
            // taken from the session. This comes last for the part, after the checks that walk its
            // objects.
            CurrentPoolScope inPart(session->Pool());
            ASSERT_EQ(LoadBytes(SaveBytes()), LoadResult::Loaded);
            EXPECT_TRUE(static_cast<Document*>(Pool().RootDocument())->IsLoadable());
        }
        // The session ends before the comparison, so the bytes also prove that closing an
        // extraction leaves nothing behind in the score.
        session.reset();
        EXPECT_EQ(SaveBytes(), before) << "the score is left as it was";
    }
}

TEST_F(ExtractionVoicesTest, ABeamOverFourEighthsIsOneBeamWithItsMarkersInOrder) {
    Extract({kExtractionVoicesTestViolin});
    std::set<Beam*> beams;
    std::vector<Stem*> eighths;
    // The half note at the end of the measure has no marker and drops out, leaving the beamed
    // stems in the order of the measure.
    for (Stem* stem : StemsOf(PartMeasure(0)))
        if (Beam* beam = BeamOfInExtractionVoicesTest(stem)) {
            beams.insert(beam);
            eighths.push_back(stem);
        }
    // A beam copied once per stem would give four entries in the set. One entry together with four
    // markers shows that the stems share a single beam.
    ASSERT_EQ(beams.size(), 1u);
    Beam* beam = *beams.begin();
    EXPECT_FALSE(beam->IsCrossBeam());
    const std::vector<BeamMarker*> markers = beam->Markers();
    ASSERT_EQ(markers.size(), 4u);
    for (size_t i = 0; i < markers.size(); ++i) {
        EXPECT_EQ(BeamSymbolAttributeRel::GetBeamSymbol(markers[i]), eighths[i]);
        if (i > 0) {
            EXPECT_LT(HolderX(markers[i - 1]), HolderX(markers[i]));
        }
    }
    for (Stem* stem : eighths)
        EXPECT_EQ(CollectChildren<BeamSymbolAttributeRel>(stem).size(), 1u) << "a beamed stem has no flag";
}

TEST_F(ExtractionVoicesTest, ACrossStaffBeamOfThePianoIsOneCrossBeamHeldByItsMeasure) {
    Extract({kExtractionVoicesTestPiano});
    std::vector<CrossBeam*> crossBeams;
    // The beam is looked for among the measure's own symbols and not through its stems, so a beam
    // that only its markers know would not be found.
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(PartMeasure(0)))
        if (auto* cross = dynamic_cast<CrossBeam*>(symbol)) crossBeams.push_back(cross);
    ASSERT_EQ(crossBeams.size(), 1u);
    CrossBeam* cross = crossBeams.front();
    const std::vector<BeamMarker*> markers = cross->Markers();
    ASSERT_EQ(markers.size(), 4u);
    std::set<Staff*> staves;
    for (size_t i = 0; i < markers.size(); ++i) {
        auto* stem = dynamic_cast<Stem*>(BeamSymbolAttributeRel::GetBeamSymbol(markers[i]));
        ASSERT_NE(stem, nullptr);
        EXPECT_EQ(stem->GetMeasure(), PartMeasure(0));
        // The set keeps each staff once, so the four stems, two on treble and two on bass, leave
        // two entries.
        staves.insert(stem->GetEndStaff());
        if (i > 0) {
            EXPECT_LT(HolderX(markers[i - 1]), HolderX(markers[i]));
        }
    }
    EXPECT_EQ(staves.size(), 2u) << "the beam joins both staves of the piano";
}

TEST_F(ExtractionVoicesTest, TiedNotesKeepTheirTieAndPlayAsOne) {
    // The recorder has to be in place before the extraction, since the events are joined while the
    // passes run.
    RecordJoinedTies();
    Extract({kExtractionVoicesTestViolin});
    const std::vector<TieValue*> ties = TiesOf(Part());
    ASSERT_EQ(ties.size(), 1u);
    const std::vector<MarkValue*> marks = CollectChildren<TieValueMarkValueRel>(ties.front());
    ASSERT_EQ(marks.size(), 2u);
    Note* first = ties.front()->FirstNote();
    Note* last = ties.front()->LastNote();
    ASSERT_TRUE(first && last);
    EXPECT_EQ(StemNoteRel::GetStem(first)->GetMeasure(), PartMeasure(0));
    EXPECT_EQ(StemNoteRel::GetStem(last)->GetMeasure(), PartMeasure(1));
    // The marks are expected in playing order: the first in the measure where the tie begins, the
    // second beyond the barline.
    EXPECT_EQ(marks[0]->GetMeasure(), PartMeasure(0));
    EXPECT_EQ(marks[1]->GetMeasure(), PartMeasure(1));
    EXPECT_EQ(first->GetStep(), last->GetStep());
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined.front(), (std::pair<GenericNote*, GenericNote*>(first, last)));
}

TEST_F(ExtractionVoicesTest, ATripletInEachOfTwoMeasuresGivesTwoTuplets) {
    Extract({kExtractionVoicesTestViolin});
    std::vector<Irregular*> tuplets;
    for (int measure : {1, 2}) {
        std::set<Irregular*> inMeasure;
        // Marks hang on chords and not on stems, so each chord is reached through its stem's first
        // note. Plain chords in the measure simply have no MarkIrreg and add nothing to the set.
        for (Stem* stem : StemsOf(PartMeasure(measure)))
            for (VoiceSymbolAttribute* attribute :
                 Children<VoiceSymbolAttributeRel>(AsVoiceSymbol(ChordNoteRel::GetChord(stem->FirstNote()))))
                if (auto* mark = dynamic_cast<MarkIrreg*>(attribute)) {
                    inMeasure.insert(MarkIrregIrregRel::GetIrregular(mark));
                    EXPECT_EQ(mark->GetMeasure(), PartMeasure(measure));
                }
        ASSERT_EQ(inMeasure.size(), 1u);
        tuplets.push_back(*inMeasure.begin());
        EXPECT_EQ(CollectChildren<MarkIrregIrregRel>(tuplets.back()).size(), 3u);
        EXPECT_EQ(tuplets.back()->GetNumerator(), 3);
    }
    // If both measures shared one tuplet it would hold six marks, and the two pointers would be
    // equal.
    EXPECT_NE(tuplets[0], tuplets[1]);
}

TEST_F(ExtractionVoicesTest, TheVelocitiesOfAChordComeAcrossInOrder) {
    // The top note has lost its note-on: its copy keeps the velocity it is made with.
    auto* source = static_cast<Chords*>(ScoreBuilder::ChordOf(velocityChord));
    PlaybackUpkeep::DeleteNoteEvents(CollectChildren<ChordNoteRel>(source).front());
    Extract({kExtractionVoicesTestPiano});
    Chords* chord = nullptr;
    // The chord is recognised by its three notes, as no other chord in this measure has that many.
    for (ChordSymbol* chordSymbol : ChordSymbolsOf(PartMeasure(1)))
        for (Chords* each : Children<ChordSymbolChordRel>(chordSymbol))
            if (CollectChildren<ChordNoteRel>(each).size() == 3) chord = each;
    ASSERT_NE(chord, nullptr);
    std::vector<int16_t> velocities;
    for (GenericNote* note : Children<ChordNoteRel>(chord)) {
        NoteOn* on = FindNoteOnEvent(note);
        ASSERT_NE(on, nullptr);
        velocities.push_back(on->GetVelocity());
    }
    // The first note's 40 was lost with its note-on, so its copy carries the default, while the
    // others keep 80 and 100. A copy that counted only the notes with events would shift these
    // values by one place.
    EXPECT_EQ(velocities, (std::vector<int16_t>{NoteOn::kScoreVelocity, kVelocities[1], kVelocities[2]}));
}

// Only the voice that received a grace chord (the treble's in the second
// measure) has its grace timing made again, once, after its last symbol.
TEST_F(ExtractionVoicesTest, OnlyAVoiceWithGraceChordsIsTimedAgainWhole) {
    // The list is static so that the lambda can use it without a capture, and it is cleared
    // because a repeated run in the same process would find the old entries.
    static std::vector<std::pair<Voice*, size_t>> timed;
    timed.clear();
    PlaybackUpkeep::Timeline timeline{};
    timeline.updateVoiceGraceTiming = [](Voice* voice) {
        // The number of symbols is noted at the moment of the call. Compared later with the
        // finished voice, it exposes a call made too early, because the number would then be
        // smaller.
        timed.emplace_back(voice, CollectChildren<VoiceVoiceSymbolRel>(voice).size());
    };
    PlaybackUpkeep::Install(timeline);
    Extract({kExtractionVoicesTestPiano});
    ASSERT_EQ(timed.size(), 1u);
    Voice* voice = timed.front().first;
    EXPECT_EQ(DocMeasureStaffRel::GetMeasure(MeasureStaffVoiceRel::GetMeasureStaff(voice)), PartMeasure(1));
    const std::vector<VoiceSymbol*> symbols = CollectChildren<VoiceVoiceSymbolRel>(voice);
    EXPECT_EQ(timed.front().second, symbols.size()) << "timed once the whole voice is copied";
    EXPECT_EQ(std::count_if(symbols.begin(), symbols.end(),
                            [](VoiceSymbol* symbol) { return dynamic_cast<GraceChord*>(symbol) != nullptr; }),
              1);
}

// A chord whose stem reaches from the violin into the piano's treble staff,
// and a tie from a violin note to a treble note.
TEST_F(ExtractionVoicesTest, AStemSharedByTwoInstrumentsGivesEachPartAWholeChordSymbol) {
    // Written out by hand because the fixture's Chord helper has no place for a second staff. Step
    // 2 lies on the violin and step 8 on the treble, both on one stem.
    ChordSpec spec;
    spec.docStaff = kExtractionVoicesTestViolin;
    spec.x = 200;
    spec.steps = {2};
    spec.crossStaff = kExtractionVoicesTestTreble;
    spec.crossSteps = {8};
    ChordSymbol* shared = score->Chord(&port, At(3), spec);
    // The tie's first note is the treble's, copied after the violin's.
    Tie(Chord(3, kExtractionVoicesTestTreble, 700, {5}, kQuarter, kUp),
        Chord(3, kExtractionVoicesTestViolin, 800, {5}, kQuarter, kUp));
    struct SharedCase {
        PartCaseInExtractionVoicesTest part;
        std::vector<int16_t> steps; // of the shared stem's notes in the part
        size_t chords;
        size_t ties; // of the whole part
    };
    // The violin alone keeps its tie over the barline but loses the one to the treble, which
    // leaves one tie. The piano alone has neither end of the first and only one end of the second,
    // so none. Both together keep two ties, and the shared symbol then has a chord for each staff.
    for (const SharedCase& shape :
         {SharedCase{{"violin", {kExtractionVoicesTestViolin}}, {2}, 1, 1},
          SharedCase{{"piano", {kExtractionVoicesTestPiano}}, {8}, 1, 0},
          SharedCase{{"both", {kExtractionVoicesTestViolin, kExtractionVoicesTestPiano}}, {2, 8}, 2, 2}}) {
        SCOPED_TRACE(shape.part.name);
        Extract(shape.part.entries);
        ExpectChordSymbolsWhole(Part());
        ChordSymbol* copy = nullptr;
        // The copy is found by its x, so this relies on the extraction keeping positions, and on
        // no other chord symbol in the measure standing at the same place.
        for (ChordSymbol* chordSymbol : ChordSymbolsOf(PartMeasure(3)))
            if (chordSymbol->GetX() == shared->GetX()) copy = chordSymbol;
        ASSERT_NE(copy, nullptr);
        const std::vector<Stem*> stems = CollectChildren<ChordSymbolStemRel>(copy);
        ASSERT_EQ(stems.size(), 1u);
        std::vector<int16_t> steps;
        for (GenericNote* note : Children<StemNoteRel>(stems.front()))
            steps.push_back(static_cast<Note*>(note)->GetStep());
        EXPECT_EQ(steps, shape.steps);
        EXPECT_EQ(CollectChildren<ChordSymbolChordRel>(copy).size(), shape.chords);
        EXPECT_EQ(TiesOf(Part()).size(), shape.ties);
        for (TieValue* tie : TiesOf(Part())) {
            ASSERT_EQ(CollectChildren<TieValueMarkValueRel>(tie).size(), 2u) << "no tie with one end";
            // The tie over the barline begins in the first measure and is passed over here. For
            // the other, the first note's staff must lie lower on the page, with a larger top,
            // which shows that the tie still runs from treble to violin although the violin was
            // copied first.
            if (StemNoteRel::GetStem(tie->FirstNote())->GetMeasure() == PartMeasure(3)) {
                EXPECT_GT(tie->FirstNote()->FindStaff()->GetTop(), tie->LastNote()->FindStaff()->GetTop());
            }
        }
        {
            CurrentPoolScope inPart(session->Pool());
            ASSERT_EQ(LoadBytes(SaveBytes()), LoadResult::Loaded);
        }
        session.reset();
    }
}

TEST_F(ExtractionVoicesTest, ThePartDrawsAsAnArtifact) {
    Extract({kExtractionVoicesTestViolin, kExtractionVoicesTestPiano});
    // Drawing takes place with the part's pool current. The scope closes at the end of the test,
    // before TearDown ends the session that owns the pool.
    CurrentPoolScope inPart(session->Pool());
    Page* page = TypedCursor<RelationWalk<DocumentPageRel>>(Part()).Next();
    ASSERT_NE(page, nullptr);
    WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
    sheet.SetPage(page);
    // Applying preferences changes settings shared by all documents, so the part's are set before
    // the page is drawn and the score's are put back at the end.
    ApplyAllPreferences(Part());
    SetDrawContext(&port, Part(), page, &sheet);
    surface.Clear();
    DrawPage();
    // Saving an image does not create missing folders, so the folder is made first.
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/extracted-part-page.png"));
    // Every clef, key and time signature, note, rest and attribute of the part shows where it is laid out.
    for (const std::vector<NamedObject>& objects :
         {GlyphStaffSymbolsOf(page), VoiceSymbolsOf(page), AttributesOf(page)})
        EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, objects), std::vector<std::string>{});
    ApplyAllPreferences(Source());
}

} // namespace

// The copies of note attributes draw glyphs of the part, whatever copy
// between documents ran before; once the extraction ends no copy names the
// part any more.
TEST_F(ExtractionVoicesTest, NoteAttributesDrawGlyphsOfThePart) {
    constexpr const char* kSharp = "#d";
    // This must be a chord of the violin, since only the violin is extracted below. With a piano
    // chord the part would hold no accidental to count.
    ChordSymbol* sharpened = ChordSymbolsOf(At(0)).front();
    Note* note = nullptr;
    for (Chords* chord : Children<ChordSymbolChordRel>(sharpened))
        for (GenericNote* generic : Children<ChordNoteRel>(chord))
            if (!note) note = dynamic_cast<Note*>(generic);
    ASSERT_NE(note, nullptr);
    // The sharp is placed by step, so it lands on the note picked above.
    score->Accidental(&port, sharpened, note->GetStep(), kSharp);
    // A paste between two windows left its pair of documents named.
    SetSymbolCopyDocuments(Source(), Source());

    Extract({kExtractionVoicesTestViolin});
    FontSymbol* partSharp = DocumentFontSymbolRel::Find(Part(), kSharp);
    ASSERT_NE(partSharp, nullptr);
    int accidentals = 0;
    for (ChordSymbol* chordSymbol : ChordSymbolsOf(PartMeasure(0)))
        for (Chords* chord : Children<ChordSymbolChordRel>(chordSymbol))
            for (GenericNote* copy : Children<ChordNoteRel>(chord))
                for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(copy))
                    if (auto* accidental = dynamic_cast<Accident*>(attribute)) {
                        ++accidentals;
                        // The same glyph name exists in both documents, so the pointers are
                        // compared: an accidental still tied to the score's glyph would look right
                        // and yet fail here.
                        EXPECT_EQ(accidental->GetGlyph(), partSharp);
                    }
    EXPECT_EQ(accidentals, 1);
    // One accidental means one reference. A higher count would be a reference that nothing
    // releases, and a lower one would let the glyph go while it is still in use.
    EXPECT_EQ(partSharp->GetRefCount(), 1);
    session.reset();
    EXPECT_EQ(SymbolCopyDestination(), nullptr);
}
