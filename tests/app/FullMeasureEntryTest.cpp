// A measure filled to its last tick through the note palette, as a user
// fills it: each thirty-second clicked right of the one before, in the room
// the measure shows before its bar line. A measure not yet full keeps the
// room of a head for its next note, however tight its system, and every one
// of the 32 goes in; a click on a head that can take no note says why in the
// status bar. The measure is kept as
// build/artifacts/full-measure-entry.png for a musician to look at.
#include "EngravedMeasure.h"
#include "KeptMeasure.h"
#include "MarkedPage.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "model/notes/Note.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kFullMeasureThirtySeconds = 32;
constexpr int16_t kFullMeasureStep = 6;
constexpr int kFullMeasuresPerSystem = 4;

class FullMeasureEntryTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("full.zun");
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, kFullMeasuresPerSystem, nullptr));
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    QTemporaryDir folder;
    QString path;
};

} // namespace

TEST_F(FullMeasureEntryTest, EveryThirtySecondOfAFullMeasureIsClickedInWhereTheMeasureShowsRoomForIt) {
    CZunaWinView* view = OpenShownScore(path, QSize(900, 700));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
    ASSERT_TRUE(RunCommand(kCmdZoom100));
    view->UpdateNow();
    Page* page = view->GetPage();
    System* system = Children<PageSystemRel>(page).Next();
    Staff* staff = SystemStaffIterator(system).Next();
    Measure* measure = Children<SystemMeasureRel>(system).Next();
    MeasureStaff* cell = Children<MeasureMeasureStaffRel>(measure).Next();
    ASSERT_TRUE(PressPaletteButton(static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes)),
                                   kCmdTool32ndNote));
    const auto chords = [&] {
        std::vector<Chords*> found;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol)) found.push_back(chord);
        return found;
    };
    const auto barline = [&] {
        return page->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + measure->GetWidth();
    };
    // Where the last note's ink ends (the measure's middle before the first).
    const auto inkEnd = [&] {
        const std::vector<Chords*> before = chords();
        return before.empty() ? barline() - measure->GetWidth() / 2
                              : before.back()->GetInkBounds(view->GetPort()).right;
    };
    // A click in the middle of the room between the last note's ink and the bar line.
    const auto click = [&] {
        const int32_t v =
            system->GetTop() + staff->GetBottom() - (kFullMeasureStep - 1) * staff->GetLineSpace() / 2;
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, (inkEnd() + barline()) / 2, v)));
        view->UpdateNow();
    };
    for (int i = 0; i < kFullMeasureThirtySeconds; ++i) {
        if (i > 0) {
            // A measure not yet full shows the room of a head, at least, where its next note goes.
            Note* head = static_cast<Note*>(Children<ChordNoteRel>(chords().back()).Next());
            EXPECT_GE(barline() - inkEnd(), head->GetDrawnHeadWidth(view->GetPort(), staff->GetLineSpace()))
                << "after thirty-second " << i;
        }
        frame->statusBar()->clearMessage();
        click();
        ASSERT_EQ(chords().size(), size_t(i + 1))
            << "the click for thirty-second " << i + 1 << " went in nowhere; the status bar says \""
            << frame->statusBar()->currentMessage().toStdString() << "\"";
    }
    KeepMeasurePicture(view, measure, "full-measure-entry.png");

    // A click on a chord that can take no head says why, whatever the tool:
    // a head the chord holds already, or a head of another value.
    Chords* last = chords().back();
    Note* head = static_cast<Note*>(Children<ChordNoteRel>(last).Next());
    const int32_t onHead = last->GetInkBounds(view->GetPort()).left +
                           head->GetDrawnHeadWidth(view->GetPort(), staff->GetLineSpace()) / 2;
    const auto clickOnHead = [&](CommandId tool, int16_t step) {
        ASSERT_TRUE(
            PressPaletteButton(static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes)), tool));
        frame->statusBar()->clearMessage();
        const int32_t v = system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2;
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, onHead, v)));
        view->UpdateNow();
    };
    const auto heads = [&] {
        int count = 0;
        for (GenericNote* each : Children<ChordNoteRel>(last)) {
            (void)each;
            ++count;
        }
        return count;
    };
    struct Refused {
        CommandId tool;
        int16_t step;
        int notice;
    };
    const Refused refusals[] = {
        {kCmdTool32ndNote, kFullMeasureStep, kStrInsertHeadInChord},
        {kCmdTool16thNote, kFullMeasureStep + 2, kStrInsertOtherChord},
    };
    for (const Refused& refused : refusals) {
        const std::vector<uint8_t> before = SavedBytes();
        clickOnHead(refused.tool, refused.step);
        EXPECT_TRUE(SavedBytes() == before) << "step " << refused.step;
        EXPECT_EQ(frame->statusBar()->currentMessage(), ui::StringTable::Load(refused.notice))
            << "step " << refused.step;
        EXPECT_EQ(heads(), 1) << "step " << refused.step;
    }
}
