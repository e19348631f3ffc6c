// Stem directions and tie sides from the voice settings and the other voices
// of the measure staff, the voice queries, and the turning of selected stems.
#include "edit/notes/StemDirection.h"
#include "display/ListElem.h"
#include "display/Selection.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/VoicePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "store/TrackedAllocation.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

class StemDirectionTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        Build();
    }
    void TearDown() override { ScoreFixture::TearDown(); }
    void Build() {
        score.emplace().Pages({1}).AllPreferences(&port).Staves(&port).Measures(2);
        settings = DocumentPreferencesRel::Get<VoicePref>(score->GetDocument());
        ASSERT_NE(settings, nullptr);
    }
    Measure* MeasureAt(int index) { return score->MeasuresOf(0).at(index); }
    MeasureStaff* Cell(int index) { return score->MeasureStaffAt(MeasureAt(index), 0); }
    void SetFlags(uint8_t stem[8], uint8_t tie[8]) {
        if (stem) settings->SetStemFlags(stem);
        if (tie) settings->SetTieFlags(tie);
    }
    ChordSymbol* Chord(int measure, int32_t x, uint8_t value = 4, uint8_t direction = Stem::kUp) {
        ChordSpec spec;
        spec.x = x;
        spec.value = value;
        spec.direction = direction;
        return score->Chord(&port, MeasureAt(measure), spec);
    }
    static Note* NoteOf(ChordSymbol* chordSymbol) {
        for (GenericNote* note :
             Children<ChordNoteRel>(static_cast<Chords*>(ScoreBuilder::ChordOf(chordSymbol))))
            return static_cast<Note*>(note);
        return nullptr;
    }
    // Moves a chord or rest of voice 1 into a voice of its own numbered `number`.
    void MoveToVoice(VoiceSymbol* symbol, int measure, uint16_t number) {
        Voice* voice = MeasureStaffVoiceRel::NewVoice(Cell(measure), number);
        VoiceVoiceSymbolRel::Unlink(symbol);
        VoiceVoiceSymbolRel::Link(voice, symbol);
    }

    RecordingPort port;
    std::optional<ScoreBuilder> score;
    VoicePref* settings = nullptr;
};

struct StemCase {
    uint8_t singleVoiceOff; // the switch "désactiver ces options pour une voix unique"
    char other;             // another voice: 'n' none, 'r' holding a rest, 'e' empty
    uint16_t voice;         // the new chord's voice
    uint8_t flag;           // that voice's stem flag
    uint8_t value;
    int16_t step;
    uint8_t code;
};

TEST_F(StemDirectionTest, TheStemFollowsThePlaceOfALoneVoiceOrTheVoiceFlag) {
    const StemCase cases[] = {
        {1, 'n', 1, 0, 4, 5, Stem::kUp},         // the middle line of a lone voice: up
        {1, 'n', 1, 0, 4, 6, Stem::kDown},       // one step higher: down
        {0, 'n', 2, 0, 4, 5, Stem::kDown},       // the switch clear: voice 2's "bas" even alone
        {1, 'n', 3, 1, 1, 5, Stem::kUpHidden},   // a whole note: hidden
        {1, 'n', 3, 1, 1, 6, Stem::kDownHidden}, //
        {0, 'n', 3, 1, 11, 9, Stem::kUpHidden},  // a double whole: hidden, the flag's way
        {1, 'r', 2, 0, 4, 3, Stem::kDown},       // a second voice holds a rest: forced
        {1, 'e', 2, 0, 4, 3, Stem::kUp},         // an empty second voice does not count
        {0, 'n', 9, 0, 4, 9, Stem::kUp},         // a voice number beyond 8 reads as up
        {0, 'n', 0, 0, 4, 9, Stem::kUp},         // and so does voice 0
    };
    for (const StemCase& c : cases) {
        Build();
        settings->SetSingleVoiceOff(c.singleVoiceOff);
        uint8_t flags[8] = {1, 1, 1, 1, 1, 1, 1, 1};
        if (c.voice >= 1 && c.voice <= 8) flags[c.voice - 1] = c.flag;
        SetFlags(flags, nullptr);
        Voice* voice =
            c.voice == 1 ? score->VoiceAt(MeasureAt(0), 0) : MeasureStaffVoiceRel::NewVoice(Cell(0), c.voice);
        if (c.other == 'r') score->Rest(&port, MeasureAt(0), RestSpec{}); // into voice 1
        if (c.other == 'e') MeasureStaffVoiceRel::NewVoice(Cell(0), 7);
        EXPECT_EQ(ChooseStemDirection(voice, c.value, c.step), c.code)
            << "voice " << c.voice << " step " << c.step << " value " << int(c.value);
    }
}

TEST_F(StemDirectionTest, TheTieSideIsForcedWhenEitherMeasureStaffHasAnotherVoice) {
    uint8_t down[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    SetFlags(nullptr, down);
    Note* first = NoteOf(Chord(0, 800));
    Note* second = NoteOf(Chord(1, 0));
    settings->SetSingleVoiceOff(1);
    EXPECT_TRUE(ChooseTieAbove(first, second)); // lone voices: above
    Pause* rest = score->Rest(&port, MeasureAt(1), RestSpec{});
    MoveToVoice(AsVoiceSymbol(rest), 1, 2);
    EXPECT_FALSE(ChooseTieAbove(first, second)); // the second staff has voice 2: the flag
    settings->SetSingleVoiceOff(0);
    MeasureStaffVoiceRel::Unlink(Cell(1), VoiceVoiceSymbolRel::par(AsVoiceSymbol(rest)));
    EXPECT_FALSE(ChooseTieAbove(first, second)); // the switch clear: always the flag
}

TEST_F(StemDirectionTest, TheVoiceQueries) {
    VoiceSymbol* a = ScoreBuilder::ChordOf(Chord(0, 0));
    VoiceSymbol* b = ScoreBuilder::ChordOf(Chord(0, 250));
    VoiceSymbol* c = ScoreBuilder::ChordOf(Chord(0, 500));
    EXPECT_TRUE(AreVoiceNeighbours(a, b));
    EXPECT_TRUE(AreVoiceNeighbours(b, a));
    EXPECT_TRUE(AreVoiceNeighbours(b, c));
    EXPECT_FALSE(AreVoiceNeighbours(a, a));
    EXPECT_FALSE(AreVoiceNeighbours(a, c));
    Voice* one = score->VoiceAt(MeasureAt(0), 0);
    EXPECT_FALSE(VoiceIsEmpty(one));
    EXPECT_TRUE(VoiceIsEmpty(score->VoiceAt(MeasureAt(1), 0)));
    EXPECT_FALSE(OtherVoiceInUse(Cell(0), 1));
    EXPECT_TRUE(OtherVoiceInUse(Cell(0), 2));
}

struct TurnCase {
    uint8_t value;
    uint8_t before;
    uint8_t up;
    uint8_t after;
};

TEST_F(StemDirectionTest, TurningKeepsHiddenStemsHiddenAndWholeNotesStemless) {
    const TurnCase cases[] = {
        {4, Stem::kDown, 1, Stem::kUp},
        {4, Stem::kUp, 0, Stem::kDown},
        {4, Stem::kDownHidden, 1, Stem::kUpHidden}, // hidden stays hidden
        {8, Stem::kUp, 1, Stem::kUp},               // already up: unchanged
        {1, Stem::kUpHidden, 0, Stem::kDownHidden},
        {11, Stem::kDown, 1, Stem::kUpHidden},
    };
    std::vector<Stem*> stems;
    int32_t x = 0;
    for (const TurnCase& c : cases) {
        Stem* stem = Chord(0, x += 100, c.value, c.before)->FirstStem();
        stems.push_back(stem);
    }
    for (size_t i = 0; i < stems.size(); ++i) {
        Selection one;
        one.Add(TrackedCreate<ListElem>("StemDirectionTest", __LINE__, stems[i]));
        SetStemsDirection(&port, nullptr, one, cases[i].up);
        EXPECT_EQ(stems[i]->GetDirection(), cases[i].after) << i;
    }
}

TEST_F(StemDirectionTest, EverySelectedStemHasItsBeamsRefitted) {
    Stem* first = Chord(0, 0, 8, Stem::kUp)->FirstStem();
    Stem* middle = Chord(0, 125, 8, Stem::kUp)->FirstStem();
    Stem* last = Chord(0, 250, 8, Stem::kUp)->FirstStem();
    score->BeamOver(&port, {first, middle, last}, BeamSpec{});
    const int32_t fitted = middle->GetLength();
    middle->SetLength(fitted + 200); // off the beam's line
    Selection selection;
    selection.Add(TrackedCreate<ListElem>("StemDirectionTest", __LINE__, first));
    SetStemsDirection(&port, nullptr, selection, 1); // already up: refitted all the same
    EXPECT_EQ(first->GetDirection(), Stem::kUp);
    EXPECT_EQ(middle->GetLength(), fitted);
}

TEST_F(StemDirectionTest, AStemWithoutNotesStops) {
    ChordSymbol* chordSymbol = Chord(0, 0);
    Stem* stem = chordSymbol->FirstStem();
    StemNoteRel::Unlink(NoteOf(chordSymbol));
    Selection selection;
    selection.Add(TrackedCreate<ListElem>("StemDirectionTest", __LINE__, stem));
    EXPECT_DEATH(SetStemsDirection(&port, nullptr, selection, 0), "n, file ZunaNote");
}

} // namespace
