// Measures whose notes need more room than their system gives them, as the
// user meets them: performances imported with "Double-croche", a run of
// chromatic sixteenths imported and spaced with "Espacement", and a score
// whose system holds more thirty-seconds than it can show clear of each other.
// The printed page is checked as engraving (support/EngravingCheck).
#include "EngravedScore.h"
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellFixture.h"
#include "app/CZunaWinView.h"
#include "app/TaskImport.h"
#include "dialogs/commands/DSpazia.h"
#include "midi/ImportTranscription.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/ui/ChildFrame.h"
#include "resources/CommandIds.h"
#include "support/EngravingCheck.h"
#include "support/GeneratedMidiFile.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using generated_midi::Bytes;
using generated_midi::kDivision;
using generated_midi::TimedEvent;

constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kVelocity = 80;
constexpr uint8_t kMiddleC = 60;
constexpr int kChromaticSpan = 12;
constexpr uint32_t kSixteenth = kDivision / 4;
constexpr int kSixteenthsPerMeasure = 16;
// A thirty-second note's value code, and how many fill a 4/4 measure.
constexpr uint8_t kThirtySecond = 32;
constexpr int kThirtySecondsPerMeasure = 32;
// The import's quantisation to sixteenths ("Double-croche").
constexpr int16_t kSixteenthGrid = 4;

// A 4/4 file of one track: `measures` measures of sixteenths climbing by
// semitones from middle C, every other one sharpened, each a few ticks late
// as a player's are.
Bytes ChromaticSixteenths(int measures) {
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, kDivision >> 8, kDivision & 0xFF};
    generated_midi::PutChunk(file, "MTrk", {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8, 0x00, 0xFF, 0x2F, 0x00});
    std::vector<TimedEvent> events;
    for (int i = 0; i < measures * kSixteenthsPerMeasure; ++i) {
        const uint32_t start = uint32_t(i) * kSixteenth + uint32_t(i % 3);
        const auto key = uint8_t(kMiddleC + i % kChromaticSpan);
        events.push_back({start, kNoteOn, key, kVelocity});
        events.push_back({start + kSixteenth - 10, kNoteOff, key, 0});
    }
    generated_midi::PutChunk(file, "MTrk", generated_midi::TrackBody(events));
    return file;
}

class CrowdedMeasuresEngravingTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    QTemporaryDir folder;
};

} // namespace

// Three measures of running sixteenths with accidentals do not fit on one
// line: the import gives them the systems they need, and every head,
// accidental and stem stands clear of the others and of the bar lines.
TEST_F(CrowdedMeasuresEngravingTest, AnImportedRunOfSixteenthsWithAccidentalsPrintsClearOfItself) {
    const QString path = folder.filePath("chromatic.mid");
    ASSERT_TRUE(WriteFileBytes(path, ChromaticSixteenths(3)));
    CZunaWinView* view = nullptr;
    ImportSpaced(*app, path, view);
    ASSERT_NE(view, nullptr);
    const std::vector<std::string> faults = ScoreEngravingFaults(view->WindowZuna::GetDocument(), "");
    EXPECT_TRUE(faults.empty()) << FaultLines(faults);
}

// Performances imported with "Double-croche" quantisation print as they
// come from the import, without "Espacement": the notes stand clear of each
// other and of the bar lines in the measures as the systems hold them.
TEST_F(CrowdedMeasuresEngravingTest, ImportedPerformancesPrintClearOfThemselvesAsImported) {
    for (const char* name : {"piano-human.mid", "straight-jig-68.mid", "triplets-bar-div192.mid"}) {
        SCOPED_TRACE(name);
        ImportSettings settings;
        settings.grid = kSixteenthGrid;
        ASSERT_TRUE(
            TaskImport::ImportPath(QStringLiteral(ZUNA_TEST_DATA "/midi/performed/") + name, settings));
        auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
        ASSERT_NE(view, nullptr);
        view->resize(700, 900);
        view->UpdateNow();
        QCoreApplication::processEvents();
        // But the open faults the project lists (tests/data/engraving-open-faults.txt).
        const std::vector<std::string> faults = NotListedOpen(
            ScoreEngravingFaults(view->WindowZuna::GetDocument(), std::string(name) + " as imported, "),
            "engraving-open-faults.txt");
        EXPECT_TRUE(faults.empty()) << FaultLines(faults);
        view->Frame()->DestroyFrame();
        QCoreApplication::processEvents();
    }
}

// Six measures of thirty-seconds on one system cannot stand clear of each
// other; "Espacement" presses them together, but keeps every one of them
// inside its own bar lines.
TEST_F(CrowdedMeasuresEngravingTest, MeasuresPressedIntoTooNarrowASystemKeepTheirNotesInsideTheBarLines) {
    const QString path = folder.filePath("crowded.zun");
    constexpr int kMeasures = 6;
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, kMeasures, [](ScoreBuilder& score, GraphicPort* port) {
        for (Measure* measure : score.MeasuresOf(0))
            for (int i = 0; i < kThirtySecondsPerMeasure; ++i) {
                ChordSpec spec;
                spec.x = i * 1000 / kThirtySecondsPerMeasure;
                spec.value = kThirtySecond;
                spec.steps = {int16_t(3 + i % 5)};
                score.Chord(port, measure, spec);
            }
    }));
    CZunaWinView* view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    SpaceEveryMeasure(*app, *view);
    std::vector<std::string> onBarLines;
    for (const std::string& fault : ScoreEngravingFaults(view->WindowZuna::GetDocument(), ""))
        if (fault.find("bar lines") != std::string::npos || fault.find("outside") != std::string::npos)
            onBarLines.push_back(fault);
    EXPECT_TRUE(onBarLines.empty()) << FaultLines(onBarLines);
}
