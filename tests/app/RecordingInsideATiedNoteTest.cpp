// A recording whose range starts inside a note that a tie holds on from the
// measure before, and that is itself tied on to a note after the range: the
// note is cut short where the recording starts and keeps the tie that comes
// into it, once; the tie that led on from it goes, as the recorded notes now
// come between it and the note it led to, which sounds by itself. Recorded
// through the keyboard's pipe in step entry and in real time, the ties read
// back from the score and the sound from the file "Exporter MIDI" writes.
#include "ExportedStrikes.h"
#include "RecordingShell.h"

#include "app/TaskExport.h"
#include "midi/TimelineCheck.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Note.h"
#include "model/notes/Tempo.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "support/TieLinks.h"

#include <QFile>

#include <string>
#include <vector>

namespace {

using namespace recording_shell;

constexpr int16_t kC4Step = -1;
constexpr int16_t kD4Step = 0;
constexpr int16_t kE4Step = 1;
constexpr int16_t kG4Step = 3;
constexpr uint8_t kG4Key = 67;
constexpr uint8_t kPlayedKey = 72; // C5, a key the score does not hold
constexpr uint8_t kQuarter = 4;
constexpr uint8_t kHalf = 2;
// Places of the four beats, thousandths of the measure's usable width.
constexpr int32_t kBeatPlaces[] = {100, 350, 600, 850};
// The range: the second beat of the second measure.
constexpr int kRangeMeasure = 2;
constexpr int kRangeBeat = 2;
constexpr int16_t kSlowBeatsPerMinute = 30;

// Two 4/4 measures on the violin: C4 D4 quarters and a half G4 tied over the
// bar line to a half G4, itself tied to a quarter G4, and a quarter E4.
void BuildTiedGs(ScoreBuilder& score, GraphicPort* port) {
    Measure* first = score.MeasuresOf(0).at(0);
    Measure* second = score.MeasuresOf(0).at(1);
    score.Clef(port, first, 0, ClafKinds::kTreble);
    const auto chord = [&](Measure* measure, int beat, uint8_t value, int16_t step) {
        ChordSpec spec;
        spec.x = kBeatPlaces[beat];
        spec.value = value;
        spec.steps = {step};
        auto* chords = static_cast<Chords*>(ScoreBuilder::ChordOf(score.Chord(port, measure, spec)));
        return dynamic_cast<Note*>(Children<ChordNoteRel>(chords).Next());
    };
    chord(first, 0, kQuarter, kC4Step);
    chord(first, 1, kQuarter, kD4Step);
    Note* over = chord(first, 2, kHalf, kG4Step);
    Note* into = chord(second, 0, kHalf, kG4Step);
    Note* after = chord(second, 2, kQuarter, kG4Step);
    chord(second, 3, kQuarter, kE4Step);
    LinkTie(over, into);
    LinkTie(into, after);
    TimelineCheck::Rebuild(score.GetDocument());
}

class RecordingInsideATiedNoteTest : public RecordingShell, public ::testing::WithParamInterface<int16_t> {
protected:
    void SetUp() override {
        RecordingShell::SetUp();
        TaskExport::SetPathChooser([this](const QString&) { return folder.filePath("heard.mid"); });
    }
    void TearDown() override {
        TaskExport::SetPathChooser(nullptr);
        RecordingShell::TearDown();
    }

    // The violin's notes in score order.
    std::vector<Note*> ViolinNotes() {
        std::vector<Note*> notes;
        for (Measure* measure : DocumentMeasures(document))
            for (Voice* voice :
                 Children<MeasureStaffVoiceRel>(DocMeasureStaffRel::FindMeasureStaff(measure, ArmedStaff(0))))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol))
                        for (GenericNote* note : Children<ChordNoteRel>(chord))
                            if (auto* plain = dynamic_cast<Note*>(note)) notes.push_back(plain);
        return notes;
    }

    // The violin's ties as a musician reads them: each joins a note to the
    // next one, of the same pitch; a note starts and ends at most one. Each
    // tie is written "n>m" by the notes' order; what is wrong is named.
    std::vector<std::string> ReadTies() {
        const std::vector<Note*> notes = ViolinNotes();
        const auto order = [&](Note* note) {
            for (size_t i = 0; i < notes.size(); ++i)
                if (notes[i] == note) return int(i);
            return -1;
        };
        std::vector<std::string> read;
        for (size_t i = 0; i < notes.size(); ++i) {
            int starts = 0;
            int ends = 0;
            for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(notes[i])) {
                auto* mark = dynamic_cast<MarkValue*>(attribute);
                TieValue* tie = mark ? TieValueMarkValueRel::GetTieValue(mark) : nullptr;
                if (!tie || !tie->FirstNote() || !tie->LastNote()) {
                    read.push_back("a tie to nothing on note " + std::to_string(i));
                    continue;
                }
                if (tie->LastNote() == notes[i]) ++ends;
                if (tie->FirstNote() != notes[i]) continue;
                ++starts;
                const int last = order(tie->LastNote());
                read.push_back(std::to_string(i) + ">" + std::to_string(last));
                if (last != int(i) + 1)
                    read.push_back("the tie from note " + std::to_string(i) + " skips notes");
                if (tie->LastNote()->GetStep() != notes[i]->GetStep())
                    read.push_back("the tie from note " + std::to_string(i) + " joins two pitches");
            }
            if (starts > 1) read.push_back("note " + std::to_string(i) + " starts two ties");
            if (ends > 1) read.push_back("note " + std::to_string(i) + " ends two ties");
        }
        return read;
    }

    // The times the key is struck and let go in the file "Exporter MIDI"
    // writes, as midicsv reads it: "on 960", "off 1440".
    std::vector<std::string> Heard(int key) {
        const QString path = folder.filePath("heard.mid");
        QFile::remove(path);
        EXPECT_TRUE(RunCommand(kCmdExportMidi));
        return StrikesOfKeyInFile(path, key);
    }
};

// C4 D4 G4~ | G4 (cut short) C4 (recorded) G4 E4: the tie over the bar line
// stays, once, and the G4 after the recorded note is struck again.
TEST_P(RecordingInsideATiedNoteTest, KeepsTheTieIntoTheNoteOnceAndPartsTheOneLeadingOn) {
    const int16_t mode = GetParam();
    const QString source = folder.filePath("tied.zun");
    ASSERT_TRUE(WriteBuilderScoreOnPort(source, 1, 1, 2, BuildTiedGs));
    ASSERT_TRUE(OpenArmedCopy(source));
    ASSERT_EQ(ReadTies(), (std::vector<std::string>{"2>3", "3>4"}));
    if (mode == kRealTimeMode)
        ScoreFixture::InStep([&] {
            MeasureTimeElementRel::AcquireTempo(DocumentMeasures(document).at(kRangeMeasure - 1), 1, 0)
                ->SetTempo(kSlowBeatsPerMinute);
        });
    TypeRange(kRangeMeasure, kRangeBeat, kRangeMeasure, kRangeBeat);
    SetPrefStepRecording(mode);
    PressRecord();
    ASSERT_TRUE(RecordCommands::Running());
    if (mode == kRealTimeMode) {
        ASSERT_TRUE(IdleUntilCapturing());
    } else {
        Type('3'); // quarters
    }
    EXPECT_TRUE(Play({kPlayedKey}));
    PressStop();
    Idle();
    ASSERT_FALSE(Recording());
    EXPECT_EQ(Fault(), nullptr);
    EXPECT_EQ(TimelineCheck::Faults(document), std::vector<std::string>{});

    // The notes: C4 D4 G4 | G4, what was recorded, G4 E4.
    const std::vector<Note*> notes = ViolinNotes();
    ASSERT_GE(notes.size(), 6u);
    EXPECT_EQ(notes[3]->GetStep(), kG4Step);
    EXPECT_EQ(notes[notes.size() - 2]->GetStep(), kG4Step);
    EXPECT_EQ(ReadTies(), std::vector<std::string>{"2>3"});
    // The G4 is struck on beat 3 and held over the bar line to where the
    // recording starts; the kept G4 after it is struck by itself.
    const std::vector<std::string> g = Heard(kG4Key);
    ASSERT_EQ(g.size(), 4u) << "the G4 is struck twice";
    std::vector<std::string> kinds;
    for (const std::string& heard : g)
        kinds.push_back(heard.substr(0, heard.find(' ')));
    EXPECT_EQ(kinds, (std::vector<std::string>{"on", "off", "on", "off"}))
        << "each strike let go before the next";
    if (mode == kStepMode) {
        const std::vector<std::string> played = Heard(kPlayedKey);
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(g[1].substr(4), played[0].substr(3)) << "the tied G4 ends where the recorded note starts";
    }
}

INSTANTIATE_TEST_SUITE_P(Recording, RecordingInsideATiedNoteTest, ::testing::Values(kStepMode, kRealTimeMode),
                         [](const ::testing::TestParamInfo<int16_t>& info) {
                             return std::string(info.param == kStepMode ? "StepEntry" : "RealTime");
                         });

} // namespace
