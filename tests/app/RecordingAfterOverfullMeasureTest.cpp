// A recording over a measure that holds more than its meter, through the
// started program as the musician records: the minuet's first measure set
// to 2/4 with the "Indication de mesure" dialog keeps its three beats of
// music and plays them, so the next measure starts a beat after its meter's
// end. What is played on the next measure's downbeat, in real time, and what
// step entry enters after three quarters, is written there, and no beat of
// the first measure is left out.
#include "ModalDialog.h"
#include "RecordingShell.h"

#include "dialogs/commands/DTempoBattuta.h"
#include "dialogs/commands/MeasureRangeFields.h"
#include "midi/PlayCounter.h"
#include "midi/TimelineCheck.h"
#include "model/notes/Tempo.h"
#include "model/structure/relations/MeasureTimeElementRel.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace recording_shell;

constexpr int kTwoFourButton = 4;
constexpr uint8_t kC5 = 72;
// Slow enough that a note played when the counter shows a downbeat is
// written in that beat however loaded the machine.
constexpr int16_t kSlowBeatsPerMinute = 30;

// Where a key sounds: the measure and beat of its note-on.
struct Sounded {
    int measure = 0;
    int beat = 0;
    bool operator==(const Sounded&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Sounded& sounded) {
    return out << "measure " << sounded.measure << " beat " << sounded.beat;
}

class RecordingAfterOverfullMeasureTest : public RecordingShell {
protected:
    // The minuet, its treble staff armed, its first measure set to 2/4.
    void OpenWithAnOverfullFirstMeasure() {
        ASSERT_TRUE(OpenArmedCopy(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")));
        dialogCloser.stop();
        const bool ran = DriveModalDialog<DTempoBattuta>(
            [this] { RunCommand(kCmdTimeSignature); },
            [](DTempoBattuta& dialog) {
                dialog.SetItemInt(MeasureRangeFields::kFromField, 1);
                dialog.SetItemInt(MeasureRangeFields::kToField, 1);
                ClickItem(dialog, DTempoBattuta::kMeterButtons[kTwoFourButton]);
                ClickItem(dialog, ui::kIdOk);
            });
        dialogCloser.start();
        ASSERT_TRUE(ran);
        ASSERT_EQ(DocumentMeasures(document).front()->GetBeats(), 2);
    }
    // The measure and beat of every note-on of the key on the armed staff in
    // the first two measures, in score order.
    std::vector<Sounded> Where(uint8_t key) const {
        std::vector<Sounded> found;
        for (const std::string& line : TimelineCheck::Dump(document)) {
            int measure = 0, beat = 0, clock = 0, pitch = 0, velocity = 0, staff = 0;
            char kind[4] = {};
            if (std::sscanf(line.c_str(), "measure %d beat %d clock %d %3s key %d velocity %d staff %d",
                            &measure, &beat, &clock, kind, &pitch, &velocity, &staff) != 7)
                continue;
            if (std::string(kind) == "on" && pitch == key && staff == 1 && measure <= 2)
                found.push_back({measure, beat});
        }
        return found;
    }
};

} // namespace

// C5 played when the counter shows the downbeat of measure 2 is written on
// it, not a beat later.
TEST_F(RecordingAfterOverfullMeasureTest, ANotePlayedOnTheNextDownbeatIsWrittenThere) {
    OpenWithAnOverfullFirstMeasure();
    ScoreFixture::InStep([&] {
        MeasureTimeElementRel::AcquireTempo(DocumentMeasures(document).front(), 1, 0)
            ->SetTempo(kSlowBeatsPerMinute);
    });
    TypeRange(1, 1, 2, 3);
    SetPrefStepRecording(kRealTimeMode);
    PressRecord();
    ASSERT_TRUE(RecordCommands::Running());
    ASSERT_TRUE(IdleUntilCapturing());
    ASSERT_TRUE(IdleUntil([] { return PlayCounter::Read().measure >= 2 || !RecordCommands::Running(); },
                          std::chrono::duration_cast<std::chrono::seconds>(kCaptureBound)));
    ASSERT_TRUE(RecordCommands::Running());
    ASSERT_EQ(PlayCounter::Read().beat, 1) << "the counter shows the downbeat of measure 2";
    ASSERT_TRUE(Play({kC5}));
    std::vector<Sounded> written;
    End(Ending::Stop, [&] { written = Where(kC5); });
    // The first measure's C5 went with the rest of its music.
    EXPECT_EQ(written, (std::vector<Sounded>{{2, 1}}));
    EXPECT_EQ(Fault(), nullptr);
}

// Quarters entered step by step from the first beat fill the three beats
// the first measure plays before entry goes on into measure 2.
TEST_F(RecordingAfterOverfullMeasureTest, StepEntryFillsTheBeatsTheMeasurePlays) {
    OpenWithAnOverfullFirstMeasure();
    TypeRange(1, 1, 2, 3);
    SetPrefStepRecording(kStepMode);
    PressRecord();
    ASSERT_TRUE(RecordCommands::Running());
    Type('3');
    const std::vector<uint8_t> keys = {60, 62, 64, 65};
    for (uint8_t key : keys)
        ASSERT_TRUE(Play({key}));
    std::vector<std::vector<Sounded>> written;
    End(Ending::Stop, [&] {
        for (uint8_t key : keys)
            written.push_back(Where(key));
    });
    EXPECT_EQ(written, (std::vector<std::vector<Sounded>>{{{1, 1}}, {{1, 2}}, {{1, 3}}, {{2, 1}}}));
    EXPECT_EQ(Fault(), nullptr);
}
