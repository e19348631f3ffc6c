// "Transposition" through the command layer: chromatic transposition keeps
// every interval exact and spells each note anew, diatonic transposition
// follows the staff and the key; signs and alterations always agree, and one
// Undo restores the score byte for byte.
#include "MarkedPage.h"
#include "NoteHeadClicks.h"
#include "RepaintCheck.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/NoteCommands.h"
#include "edit/notes/BeamOperations.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/NoteAccidentals.h"
#include "edit/notes/Transposition.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/notes/Accident.h"
#include "model/notes/AccidentalKinds.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NoteLayoutSettings.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "store/ObjectFile.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "support/StoreFixture.h"

#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace AccidentalKinds;

// Treble clef: the bottom line (step 1) is E4, so C4 is step -1.
constexpr int16_t kC4 = -1;

struct Spelled {
    int16_t step;
    uint8_t code;
    std::string sign; // the sign's glyph name, empty without one
    bool operator==(const Spelled&) const = default;
};

void PrintTo(const Spelled& s, std::ostream* os) {
    *os << "{" << s.step << ", " << int(s.code) << ", \"" << s.sign << "\"}";
}

struct Given {
    int16_t step;
    uint8_t code = kNatural;
    const char* sign = nullptr;
    bool grace = false;
};

class TranspositionCommandTest : public ShellFixture {
protected:
    void TearDown() override {
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }
    // One chord per given note in the first measure of the violin staff,
    // under a treble clef and the key (sharps, or flats when negative).
    void Open(const std::vector<Given>& notes, int8_t key = 0) {
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QString("notes%1.zun").arg(++opened));
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 2, [&](ScoreBuilder& score) {
            RecordingPort port;
            Measure* first = score.MeasuresOf(0).at(0);
            score.Clef(&port, first, 0, ClafKinds::kTreble);
            if (key) score.Key(&port, first, 0, ClafKinds::kTreble, key);
            int32_t x = 200;
            for (const Given& given : notes) {
                ChordSpec spec;
                spec.x = x, spec.steps = {given.step}, spec.grace = given.grace;
                spec.value = given.grace ? NoteValue::kEighth : NoteValue::kQuarter;
                x += 150;
                ChordSymbol* chordSymbol = score.Chord(&port, first, spec);
                for (Chords* chord : Children<ChordSymbolChordRel>(chordSymbol))
                    for (GenericNote* generic : Children<ChordNoteRel>(chord))
                        static_cast<Note*>(generic)->SetAccidentalCode(given.code);
                if (given.sign) score.Accidental(&port, chordSymbol, given.step, given.sign);
            }
        }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        SelectThePage();
    }
    void SelectThePage() { MarkWholePage(*view); }
    static std::vector<uint8_t> Bytes() { return SavedBytes(); }
    // The notes of the page in score order.
    std::vector<Note*> PageNotes() {
        std::vector<Note*> out;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                            if (auto* chord = dynamic_cast<Chords*>(symbol))
                                for (GenericNote* generic : Children<ChordNoteRel>(chord))
                                    out.push_back(static_cast<Note*>(generic));
        return out;
    }
    std::vector<Spelled> Notes() {
        std::vector<Spelled> out;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                            if (auto* chord = dynamic_cast<Chords*>(symbol))
                                for (GenericNote* generic : Children<ChordNoteRel>(chord)) {
                                    auto* note = static_cast<Note*>(generic);
                                    Accident* sign = FindNoteAccidental(note);
                                    out.push_back(
                                        {note->GetStep(), note->GetAccidentalCode(),
                                         std::string(sign && sign->GetGlyph() ? sign->GetGlyph()->GetName()
                                                                              : "")});
                                }
        return out;
    }
    void Chromatic(int16_t choice, bool up = true, int32_t octaves = 0) {
        NoteCommands::Transpose(
            {up ? Transposition::kUp : int16_t(0), Transposition::kChromatic, octaves, choice, 1});
    }
    void Diatonic(int32_t choice, bool up = true, int32_t octaves = 0) {
        NoteCommands::Transpose(
            {up ? Transposition::kUp : int16_t(0), Transposition::kDiatonic, octaves, 1, choice});
    }

    QTemporaryDir folder;
    int opened = 0;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
};

} // namespace

TEST(TranspositionIntervals, EveryChoiceHasItsSemitonesAndStepsAndOthersFail) {
    const int16_t semitones[] = {0, 0, 1, 2, 3, 2,  3, 4,  5,  4,  5,  6,  6,
                                 7, 8, 7, 8, 9, 10, 9, 10, 11, 12, 11, 12, 13};
    const int16_t steps[] = {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7};
    for (int16_t choice = 1; choice <= 26; ++choice) {
        int16_t s = -1, t = -1;
        IntervalOfChoice(choice, s, t);
        EXPECT_EQ(s, semitones[choice - 1]) << choice;
        EXPECT_EQ(t, steps[choice - 1]) << choice;
    }
    int16_t s = 0, t = 0;
    EXPECT_DEATH(IntervalOfChoice(0, s, t), AssertionText("0", "ZunaNote", 160));
    EXPECT_DEATH(IntervalOfChoice(27, s, t), AssertionText("0", "ZunaNote", 160));
}

TEST_F(TranspositionCommandTest, EveryChromaticIntervalUpFromMiddleCIsSpelledAndUndoneByteForByte) {
    Open({Given{kC4}});
    const std::vector<uint8_t> before = Bytes();
    // C4 up each interval in C major: the letter the interval names, with its sign.
    const Spelled expected[] = {
        {kC4, kNatural, ""}, {0, kDoubleFlat, "#B"}, {0, kFlat, "#b"},  {0, kNatural, ""},
        {0, kSharp, "#d"},   {1, kDoubleFlat, "#B"}, {1, kFlat, "#b"},  {1, kNatural, ""},
        {1, kSharp, "#d"},   {2, kFlat, "#b"},       {2, kNatural, ""}, {2, kSharp, "#d"},
        {3, kFlat, "#b"},    {3, kNatural, ""},      {3, kSharp, "#d"}, {4, kDoubleFlat, "#B"},
        {4, kFlat, "#b"},    {4, kNatural, ""},      {4, kSharp, "#d"}, {5, kDoubleFlat, "#B"},
        {5, kFlat, "#b"},    {5, kNatural, ""},      {5, kSharp, "#d"}, {6, kFlat, "#b"},
        {6, kNatural, ""},   {6, kSharp, "#d"},
    };
    for (int16_t choice = 1; choice <= 26; ++choice) {
        SCOPED_TRACE(choice);
        SelectThePage();
        Chromatic(choice);
        EXPECT_EQ(Notes(), std::vector<Spelled>{expected[choice - 1]});
        if (choice == 1) {
            EXPECT_EQ(Bytes(), before); // a transposition by nothing changes nothing
            continue;
        }
        const std::vector<uint8_t> after = Bytes();
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(Bytes(), before);
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_EQ(Bytes(), after);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
    }
}

TEST_F(TranspositionCommandTest, ChromaticSpellingsOfAlteredNotesGraceNotesAndOctaves) {
    const struct {
        const char* what;
        std::vector<Given> given;
        int16_t choice;
        bool up;
        int32_t octaves;
        std::vector<Spelled> expected;
    } cases[] = {
        // F#4 up an augmented fourth: B#4.
        {"F# aug 4th", {{2, kSharp, "#d"}}, 12, true, 0, {{5, kSharp, "#d"}}},
        // B#4 up an augmented fifth would be F triple sharp: G#5, a degree higher.
        {"B# aug 5th", {{5, kSharp, "#d"}}, 15, true, 0, {{10, kSharp, "#d"}}},
        // E#4 down a major second: D#4.
        {"E# down maj 2nd", {{1, kSharp, "#d"}}, 4, false, 0, {{0, kSharp, "#d"}}},
        // Gb4 down a major third: Ebb4.
        {"Gb down maj 3rd", {{3, kFlat, "#b"}}, 8, false, 0, {{1, kDoubleFlat, "#B"}}},
        // A grace C#5 up a major second: D#5 from the grace signs.
        {"grace", {{6, kSharp, "#Gd", true}}, 4, true, 0, {{7, kSharp, "#Gd"}}},
        // Down an octave with the unison: the same letters and alterations.
        {"octave down",
         {Given{6, kFlat, "#b"}, Given{4}},
         1,
         false,
         1,
         {{-1, kFlat, "#b"}, {-3, kNatural, ""}}},
        // Two Ds up a minor second: two Ebs in one measure: the second sign is not repeated.
        {"second in measure", {Given{0}, Given{0}}, 3, true, 0, {{1, kFlat, "#b"}, {1, kFlat, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.given);
        const std::vector<uint8_t> before = Bytes();
        Chromatic(c.choice, c.up, c.octaves);
        EXPECT_EQ(Notes(), c.expected);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(Bytes(), before);
        document->CloseDocument();
        view = nullptr;
    }
}

TEST_F(TranspositionCommandTest, DiatonicFollowsTheKeyAndSignAndAlterationAgree) {
    // G major, up a third: E4 is G4, D4 is F#4 (the key's, no sign), a C#5
    // with its own sign is E#5, and the C5 with a natural sign after it is an
    // E5 that shows its natural against the E# before it.
    Open({Given{1}, Given{0}, Given{6, kSharp, "#d"}, Given{6, kNatural, "#A"}}, 1);
    const std::vector<uint8_t> before = Bytes();
    Diatonic(3);
    EXPECT_EQ(Notes(), (std::vector<Spelled>{
                           {3, kNatural, ""}, {2, kSharp, ""}, {8, kSharp, "#d"}, {8, kNatural, "#A"}}));
    const std::vector<uint8_t> after = Bytes();
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(Bytes(), before);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_EQ(Bytes(), after);
    // Down a fourth and an octave, ten steps: D3, C3 (no longer under the
    // key's sharp), B#3 with its sign and the B3 after it with its natural.
    SelectThePage();
    Diatonic(4, false, 1);
    EXPECT_EQ(Notes(),
              (std::vector<Spelled>{
                  {-7, kNatural, ""}, {-8, kNatural, ""}, {-2, kSharp, "#d"}, {-2, kNatural, "#A"}}));
}

TEST_F(TranspositionCommandTest, ALoneNaturalSignMovedDiatonicallyTakesTheKeyAndLosesItsSign) {
    // G major: a C5 with a natural sign up a fourth sounds F#5 and shows no natural.
    Open({Given{6, kNatural, "#A"}}, 1);
    Diatonic(4);
    EXPECT_EQ(Notes(), (std::vector<Spelled>{{9, kSharp, ""}}));
}

TEST_F(TranspositionCommandTest, ANoteWhosePitchWouldLeaveTheMidiRangeStaysWhereItIs) {
    // C4 (60) and C6 (84), four octaves up: C8 (108) sounds, C10 (132) would not.
    constexpr int16_t kC6 = kC4 + 14;
    constexpr int16_t kFourOctaves = 4 * 7;
    const Spelled movedC4{kC4 + kFourOctaves, kNatural, ""};
    const Spelled keptC6{kC6, kNatural, ""};
    Open({Given{kC4}, Given{kC6}});
    Chromatic(1, true, 4);
    EXPECT_EQ(Notes(), (std::vector<Spelled>{movedC4, keptC6}));
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    SelectThePage();
    Diatonic(1, true, 4);
    EXPECT_EQ(Notes(), (std::vector<Spelled>{movedC4, keptC6}));
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    // Six octaves down from C4 would be -12; C6 becomes C0 (12).
    SelectThePage();
    Chromatic(1, false, 6);
    EXPECT_EQ(Notes(), (std::vector<Spelled>{{kC4, kNatural, ""}, {kC6 - 6 * 7, kNatural, ""}}));
}

TEST_F(TranspositionCommandTest, ANoteMovedDiatonicallyUnderAnEarlierNaturalTakesTheKeysAlteration) {
    // D major: a C5 with its natural sign, then a D5 alone chosen by a click
    // and moved down a second: the key gives C#5 (73), which shows its sharp
    // against the natural before it.
    Open({Given{6, kNatural, "#A"}, Given{7}}, 2);
    view->GetPort()->DeleteSelection();
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    ClickNoteHead(view, PageNotes().at(1));
    const std::vector<uint8_t> before = Bytes();
    Diatonic(2, false);
    EXPECT_EQ(Notes(), (std::vector<Spelled>{{6, kNatural, "#A"}, {6, kSharp, "#d"}}));
    {
        BorrowedDeviceContext borrowed(*view);
        EXPECT_EQ(SoundingPitch(view->GetPort(), PageNotes().at(1)), 73);
    }
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(Bytes(), before);
}

// The passage, treble clef: an A4 half and an A4 quarter, then B4,
// C#5 and D5 under a slur drawn above them, then four beamed eighths G4 A4
// B4 A4, every stem as note entry turned it. Chromatically up a major third
// the notes stand on C#5, D#5, E#5, F#5 and B4 C#5 D#5 C#5: every stem and
// the beam turn down as at entry, the stems keep the entry length, and the
// slur rises with the notes, still above their heads. Two octaves down the
// notes lie far below the staff: the stems turn up and reach its middle line,
// under the beam too.
TEST_F(TranspositionCommandTest, StemsBeamsAndSlursFollowTheTransposedNotesAsAtEntry) {
    constexpr int16_t kMajorThird = 8;
    constexpr int16_t kUnison = 1;
    constexpr int16_t kThirdSteps = 2;
    constexpr int32_t kSlurUnitsPerStep = 500;
    const std::vector<Point> slurPoints = {{200, 1000}, {400, 0}, {600, 0}, {800, 300}};
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("passage.zun");
    ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 3, [&](ScoreBuilder& score) {
        RecordingPort port;
        const std::vector<Measure*>& measures = score.MeasuresOf(0);
        score.Clef(&port, measures.at(0), 0, ClafKinds::kTreble);
        struct Entered {
            int measure;
            int32_t x;
            uint8_t value;
            int16_t step;
        };
        const Entered entered[] = {{0, 200, NoteValue::kHalf, 4},
                                   {0, 700, NoteValue::kQuarter, 4},
                                   {1, 200, NoteValue::kQuarter, 5},
                                   {1, 500, NoteValue::kQuarter, 6},
                                   {1, 800, NoteValue::kQuarter, 7}};
        for (const Entered& e : entered) {
            ChordSpec spec;
            spec.x = e.x, spec.value = e.value, spec.steps = {e.step};
            spec.direction = e.step <= 5 ? Stem::kUp : Stem::kDown;
            spec.length = GetPrefStemLength();
            ChordSymbol* chordSymbol = score.Chord(&port, measures.at(size_t(e.measure)), spec);
            if (e.step == 6) {
                for (Chords* chord : Children<ChordSymbolChordRel>(chordSymbol))
                    for (GenericNote* generic : Children<ChordNoteRel>(chord))
                        static_cast<Note*>(generic)->SetAccidentalCode(kSharp);
                score.Accidental(&port, chordSymbol, 6, "#d");
            }
        }
        score.SlurIn(measures.at(1), 0, slurPoints, 10);
        std::vector<BeamSymbol*> eighths;
        int32_t x = 100;
        for (int16_t step : {3, 4, 5, 4}) {
            ChordSpec spec;
            spec.x = x, spec.value = NoteValue::kEighth, spec.steps = {step}, spec.direction = Stem::kUp;
            x += 250;
            eighths.push_back(score.Chord(&port, measures.at(2), spec)->FirstStem());
        }
        score.BeamOver(&port, eighths, BeamSpec{});
    }));
    document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
    ASSERT_NE(document, nullptr);
    view = document->ScoreView();
    ASSERT_NE(view, nullptr);
    Slur* slur = nullptr;
    for (System* system : Children<PageSystemRel>(view->GetPage()))
        for (Measure* measure : Children<SystemMeasureRel>(system))
            for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff))
                    if (auto* mark = dynamic_cast<MarkSlur*>(symbol))
                        slur = static_cast<Slur*>(mark->GetSpanner());
    ASSERT_NE(slur, nullptr);
    auto stems = [&] {
        std::vector<Stem*> out;
        for (Note* note : PageNotes())
            out.push_back(StemNoteRel::GetStem(note));
        return out;
    };
    auto steps = [&] {
        std::vector<int16_t> out;
        for (Note* note : PageNotes())
            out.push_back(note->GetStep());
        return out;
    };
    SelectThePage();
    const std::vector<uint8_t> before = Bytes();
    Chromatic(kMajorThird);
    EXPECT_EQ(steps(), (std::vector<int16_t>{6, 6, 7, 8, 9, 5, 6, 7, 6}));
    const std::vector<Stem*> turned = stems();
    for (size_t i = 0; i < turned.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(turned[i]->GetDirection(), Stem::kDown);
        if (i < 5) {
            EXPECT_EQ(turned[i]->GetLength(), GetPrefStemLength());
        }
    }
    Beam* beam = FindBeamOfBeamSymbol(turned.back());
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->GetDirection(), Beam::kDown);
    // The slur rose by the notes' two steps, and its ends stay above the
    // heads they lie over (a head reaches half a line space above its step).
    for (int k = 0; k < Slur::kPoints; ++k) {
        EXPECT_EQ(slur->GetOffset(k).h, slurPoints[size_t(k)].h) << k;
        EXPECT_EQ(slur->GetOffset(k).v, slurPoints[size_t(k)].v - kThirdSteps * kSlurUnitsPerStep) << k;
    }
    const std::vector<int16_t> slurred = {7, 9}; // D#5 and F#5, under the ends
    for (size_t end = 0; end < slurred.size(); ++end) {
        const int32_t headTop = (9 - slurred[end]) * kSlurUnitsPerStep - kSlurUnitsPerStep;
        EXPECT_LT(slur->GetOffset(end == 0 ? 0 : Slur::kPoints - 1).v, headTop) << end;
    }
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(Bytes(), before);

    // Two octaves down: every stem up, reaching the middle line.
    SelectThePage();
    Chromatic(kUnison, false, 2);
    BorrowedDeviceContext borrowed(*view);
    for (Stem* stem : stems()) {
        EXPECT_TRUE(stem->IsUp());
        Staff* staff = stem->GetEndStaff();
        ASSERT_NE(staff, nullptr);
        EXPECT_LE(stem->GetEndPageY(view->GetPort()), staff->GetTop() + staff->GetHeight() / 2);
    }
    EXPECT_EQ(FindBeamOfBeamSymbol(stems().back())->GetDirection(), Beam::kUp);
}

// The signs that a transposition gives the notes of one chord stand in
// columns of their own, as note entry and the import set them: a third or a
// triad up an augmented fourth is F#4 A#4 (C#5), whose sharps would
// otherwise be drawn over each other. The highest sign stands by the heads,
// each lower one in a column further left, and no two signs' ink meets.
TEST_F(TranspositionCommandTest, TheSignsOfAChordStandInColumnsOfTheirOwn) {
    constexpr int16_t kAugmentedFourth = 12;
    const struct {
        const char* what;
        std::vector<int16_t> steps;
    } cases[] = {
        {"third", {kC4, kC4 + 2}},
        {"triad", {kC4, kC4 + 2, kC4 + 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder.filePath(QString("chord%1.zun").arg(++opened));
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 2, [&](ScoreBuilder& score) {
            RecordingPort port;
            Measure* first = score.MeasuresOf(0).at(0);
            score.Clef(&port, first, 0, ClafKinds::kTreble);
            ChordSpec spec;
            spec.x = 300, spec.steps = c.steps, spec.value = NoteValue::kQuarter;
            score.Chord(&port, first, spec);
        }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        view->UpdateNow();
        QCoreApplication::processEvents();
        SelectThePage();
        const std::vector<uint8_t> before = Bytes();
        Chromatic(kAugmentedFourth);
        // The signs from the highest note down.
        std::vector<Note*> notes = PageNotes();
        std::sort(notes.begin(), notes.end(), [](Note* a, Note* b) { return a->GetStep() > b->GetStep(); });
        std::vector<Accident*> signs;
        for (Note* note : notes) {
            Accident* sign = FindNoteAccidental(note);
            ASSERT_NE(sign, nullptr);
            EXPECT_EQ(sign->GetGlyph()->GetName(), std::string("#d"));
            signs.push_back(sign);
        }
        EXPECT_EQ(signs.front()->GetOffset().h, 0);
        for (size_t i = 1; i < signs.size(); ++i) {
            EXPECT_LT(signs[i]->GetOffset().h, signs[i - 1]->GetOffset().h) << i;
            const Rect right = signs[i - 1]->GetPageBounds(view->GetPort());
            const Rect left = signs[i]->GetPageBounds(view->GetPort());
            EXPECT_LT(left.right, right.left) << i;
        }
        EXPECT_TRUE(
            SamePixels(ShownPage(view), FullyRedrawnPage(view), std::string("chord-signs-") + c.what));
        const std::vector<uint8_t> after = Bytes();
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(Bytes(), before);
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_EQ(Bytes(), after);
        view->GetPort()->DeleteSelection();
        document->CloseDocument();
        view = nullptr;
    }
}
