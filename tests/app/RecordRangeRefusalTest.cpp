// The transport bar's record range where it cannot be kept, through the
// started program: a start measure typed after the score's last measure is
// refused in its box and the status bar says why; a start kept from a longer
// score is refused by "enr" with a message, and nothing is recorded over the
// score's last measure.
#include "RecordingShell.h"

#include "edit/structure/MeasureNumbering.h"
#include "support/ScoreFile.h"

#include <QStatusBar>

namespace {

using namespace recording_shell;

const QString kMinuet = QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun");

class RecordRangeRefusalTest : public RecordingShell {
protected:
    // A score of 50 measures, longer than the minuet.
    QString LongScore() {
        constexpr int kPages = 25;
        constexpr int kSystemsPerPage = 1;
        constexpr int kMeasuresPerSystem = 2;
        const QString path = folder.filePath("long.zun");
        return WriteBuilderScore(path, kPages, kSystemsPerPage, kMeasuresPerSystem) ? path : QString();
    }
    QString StatusText() const { return frame->statusBar()->currentMessage(); }
};

} // namespace

TEST_F(RecordRangeRefusalTest, AStartTypedAfterTheLastMeasureIsRefusedInItsBoxAndSaid) {
    ASSERT_TRUE(OpenArmedCopy(kMinuet));
    const int last = LastMeasureNumber(document);
    ShowTransport();
    TypeRange(3, 1, last + 8, 1);
    TransportBar* bar = frame->Transport();
    bar->Edit(TransportBar::kStartMeasure)->setText(QString::number(last + 8));
    bar->Validate(TransportBar::kStartMeasure, true);
    EXPECT_EQ(bar->Edit(TransportBar::kStartMeasure)->text(), "3") << "the start accepted before";
    EXPECT_EQ(RecordRange::Get().startMeasure, 3);
    EXPECT_EQ(StatusText(),
              QStringLiteral("Plage d'enregistrement : la mesure de début %1 est refusée, car la "
                             "partition finit à la mesure %2.")
                  .arg(last + 8)
                  .arg(last));
    // A correction is said as well: the end beat past the meter of its measure.
    bar->Edit(TransportBar::kEndBeat)->setText("9");
    bar->Validate(TransportBar::kEndBeat, true);
    EXPECT_EQ(bar->Edit(TransportBar::kEndBeat)->text(), "3");
    EXPECT_EQ(StatusText(),
              QStringLiteral("Plage d'enregistrement : le temps de fin 9 devient 3, car la mesure "
                             "n'a que 3 temps."));
    EXPECT_TRUE(messages.empty());
}

TEST_F(RecordRangeRefusalTest, AStartKeptFromALongerScoreIsRefusedByRecordAndNothingIsWritten) {
    const QString longScore = LongScore();
    ASSERT_FALSE(longScore.isEmpty());
    ASSERT_NE(OpenShownScore(longScore), nullptr);
    ShowTransport();
    TypeRange(40, 1, 45, 1);
    ASSERT_EQ(RecordRange::Get().startMeasure, 40) << "a start of the long score";

    ASSERT_TRUE(OpenArmedCopy(kMinuet));
    ASSERT_LT(LastMeasureNumber(document), 40);
    const std::vector<uint8_t> before = Bytes();
    SetPrefStepRecording(kStepMode);
    PressRecord();
    Idle();
    EXPECT_FALSE(RecordCommands::Running()) << "nothing recorded over the last measure";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "La mesure de début d'enregistrement n'existe pas dans cette partition.");
    EXPECT_EQ(frame->Transport()->Edit(TransportBar::kStartMeasure)->text(), "40");
    EXPECT_TRUE(Bytes() == before);
    EXPECT_EQ(Fault(), nullptr);
}
