// Two voices that share a staff in a measure point apart, the upper voice's
// stems up and the lower voice's down, whichever door brought the second
// voice in; and a voice left alone again takes its stems from where its
// notes stand, whichever door emptied the other: a paste, the eraser,
// "Effacer", "Couper".
#include "MarkedPage.h"
#include "NoteHeadClicks.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "VoiceStemDirections.h"

#include "app/CMainFrame.h"
#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "app/SymbolPalette.h"
#include "display/InsertionCaret.h"
#include "edit/MeasureHeaderWidth.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QComboBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The upper voice above the middle line (alone, its stems point down), the
// lower one below it (alone, up).
constexpr int16_t kDoorsUpperStep = 8;
constexpr int16_t kDoorsLowerStep = 3;
constexpr int kDoorsQuarters = 4;
// The voice list's entry that shows every voice.
constexpr int kDoorsEveryVoice = 0;
// How far above and below the page a marked band reaches, page units.
constexpr int32_t kDoorsBandReach = 30000;

class SharedStaffStemsDoorsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        AnswerNoToKeepingChanges();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("voices.zun");
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 2, nullptr));
        view = OpenShownScore(path, QSize(900, 700));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
        page = view->GetPage();
        system = Children<PageSystemRel>(page).Next();
        for (Staff* each : SystemStaffIterator(system)) {
            staff = each; // the violin's, the system's first
            break;
        }
        ASSERT_NE(staff, nullptr);
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    Measure* MeasureAt(int index) {
        for (Measure* measure : Children<SystemMeasureRel>(system))
            if (index-- == 0) return measure;
        return nullptr;
    }
    // The page point of the `at`-th of `count` moments of the measure, at the step.
    Point NotePoint(int index, int at, int count, int16_t step) {
        Measure* measure = MeasureAt(index);
        const int32_t header = MeasureHeaderWidth(view->GetPort(), measure, staff->GetLineSpace());
        const int32_t room = measure->GetWidth() - header;
        return Point{page->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + header +
                         room * (2 * at + 1) / (2 * count),
                     system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2};
    }
    void Click(Point point) {
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, point.h, point.v)));
        view->UpdateNow();
    }
    void ShowVoice(int voice) { frame->Toolbar()->VoiceCombo()->activated(voice); }

    // Quarters of the voice on the step in the measure, clicked with the note palette.
    void Enter(int index, int voice, int16_t step) {
        ShowVoice(voice);
        ASSERT_TRUE(RunCommand(kCmdCursorInsert));
        ASSERT_TRUE(PressPaletteButton(frame->Palette(CMainFrame::kNotes), kCmdToolQuarterNote));
        for (int at = 0; at < kDoorsQuarters; ++at)
            Click(NotePoint(index, at, kDoorsQuarters, step));
        ShowVoice(kDoorsEveryVoice);
    }
    // A band over the measure, as the arrow marks it.
    void Mark(int index) {
        Measure* measure = MeasureAt(index);
        const int32_t left = page->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
        MarkPageBand(*view, Point{left + 1, -kDoorsBandReach},
                     Point{left + measure->GetWidth() - 1, kDoorsBandReach});
    }
    // The caret at the start of the measure's violin staff.
    void CaretAt(int index) {
        Measure* measure = MeasureAt(index);
        BorrowedDeviceContext bracket(*view);
        view->GetCaret()->MoveTo(view->GetPort(), view->WindowZuna::GetDocument(), page,
                                 page->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + 1,
                                 system->GetTop() + staff->GetTop() + staff->GetLineSpace());
        view->GetCaret()->Enable();
        ASSERT_EQ(view->GetCaret()->GetCoordinate()->measure, measure);
    }
    // The first measure's voice 1 (the upper), then voice 2 (the lower)
    // copied from the second measure and pasted into it.
    void PasteTheLowerVoiceBeside() {
        Enter(0, 1, kDoorsUpperStep);
        Enter(1, 2, kDoorsLowerStep);
        ASSERT_EQ(Stems(0, 1), "dddd") << "the upper voice alone points down";
        ASSERT_EQ(Stems(1, 2), "uuuu") << "the lower voice alone points up";
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
        }
        Mark(1);
        ASSERT_TRUE(RunCommand(kCmdEditCopy));
        CaretAt(0);
        ASSERT_TRUE(RunCommand(kCmdEditPaste));
        view->UpdateNow();
        EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
        }
    }

    // The notes of the voice in the measure's violin staff, in order.
    std::vector<Note*> NotesOf(int index, int voice) {
        std::vector<Note*> notes;
        for (Voice* each :
             Children<MeasureStaffVoiceRel>(Children<MeasureMeasureStaffRel>(MeasureAt(index)).Next()))
            if (each->GetNumber() == voice)
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(each))
                    if (auto* chord = dynamic_cast<Chords*>(symbol))
                        for (GenericNote* note : Children<ChordNoteRel>(chord))
                            if (auto* head = dynamic_cast<Note*>(note)) notes.push_back(head);
        return notes;
    }

    void ExpectUpperVoiceAlone() {
        view->UpdateNow();
        EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
        EXPECT_EQ(Stems(0, 2), "");
        EXPECT_EQ(Stems(0, 1), "dddd");
    }

    // Both voices clicked into the first measure, the upper first.
    void EnterBothVoices() {
        Enter(0, 1, kDoorsUpperStep);
        Enter(0, 2, kDoorsLowerStep);
        ASSERT_EQ(Stems(0, 1), "uuuu");
        ASSERT_EQ(Stems(0, 2), "dddd");
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
    }

    std::string Stems(int index, int voice) {
        return VoiceStemDirections(Children<MeasureMeasureStaffRel>(MeasureAt(index)).Next(),
                                   uint16_t(voice));
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
    Page* page = nullptr;
    System* system = nullptr;
    Staff* staff = nullptr;
};

TEST_F(SharedStaffStemsDoorsTest, APastedVoiceSetsTheVoicesApart) {
    PasteTheLowerVoiceBeside();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Stems(0, 1), "uuuu");
    EXPECT_EQ(Stems(0, 2), "dddd");
}

// The eraser on each of the lower voice's notes, "Effacer" and "Couper" of
// the lower voice: the upper voice, alone again, points down as its notes
// above the middle line ask.
TEST_F(SharedStaffStemsDoorsTest, AVoiceErasedLeavesTheOtherItsStemsByItsNotes) {
    EnterBothVoices();
    ASSERT_TRUE(RunCommand(kCmdCursorEraser));
    for (Note* note : NotesOf(0, 2))
        Click(NoteHeadPoint(view, note));
    ExpectUpperVoiceAlone();
}

TEST_F(SharedStaffStemsDoorsTest, AVoiceClearedLeavesTheOtherItsStemsByItsNotes) {
    EnterBothVoices();
    ShowVoice(2);
    Mark(0);
    ASSERT_TRUE(RunCommand(kCmdEditErase));
    ExpectUpperVoiceAlone();
}

TEST_F(SharedStaffStemsDoorsTest, AVoiceCutLeavesTheOtherItsStemsByItsNotes) {
    EnterBothVoices();
    ShowVoice(2);
    Mark(0);
    ASSERT_TRUE(RunCommand(kCmdEditCut));
    ExpectUpperVoiceAlone();
}

} // namespace
