// The insertion caret after an edit has taken its measure out of the score:
// a click places it in a measure, a command removes that measure (or Undo
// takes back the measures that held it), and the caret then names no place.
// It does not blink at a measure that is gone, and Paste puts nothing there:
// the paste makes no step, so that the next Undo still takes back the removal.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "dialogs/commands/BattutePerSistema.h"
#include "dialogs/commands/DAggiungiBattuta.h"
#include "dialogs/commands/DRimuoviBattuta.h"
#include "dialogs/commands/LayoutCountFields.h"
#include "dialogs/commands/MeasureRangeFields.h"
#include "display/InsertionCaret.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/notes/ClafKinds.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

constexpr int kCaretPlaceSystems = 2;
constexpr int kCaretPlaceMeasuresPerSystem = 3;

// A score of pages of two systems of three measures, a note in the first
// measure, open in a score window; the blink clock is the test's.
class CaretPlaceTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        InsertionCaret::SetClock([this] { return now; });
    }
    void Open(int pages) {
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("caret.zun");
        ASSERT_TRUE(WriteBuilderScoreOnPort(
            path, pages, kCaretPlaceSystems, kCaretPlaceMeasuresPerSystem,
            [](ScoreBuilder& built, GraphicPort* port) {
                for (int system = 0; system < kCaretPlaceSystems; ++system)
                    for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
                        built.Clef(port, built.MeasuresOf(system).front(), staff, ClafKinds::kTreble);
                built.Chord(port, built.MeasuresOf(0).at(0), ChordSpec{});
            }));
        view = OpenShownScore(path);
        ASSERT_NE(view, nullptr);
        score = view->WindowZuna::GetDocument();
    }
    void TearDown() override {
        if (view) view->GetPort()->DeleteSelection();
        InsertionCaret::SetClock({});
        ShellFixture::TearDown();
    }

public:
    // For the steps of the table of cases.
    bool Command(int command) { return RunCommand(command); }
    template <typename D> void RunWithDialog(int command, const std::function<void(D&)>& action) {
        bool done = false;
        EXPECT_TRUE(DriveModalDialog<D>([&] { done = RunCommand(command); }, action));
        ASSERT_TRUE(done);
    }

protected:
    // A click of the arrow on the first staff in the middle of the measure.
    void ClickIn(Measure* measure) {
        System* system = SystemMeasureRel::GetSystem(measure);
        const int32_t h = view->GetPage()->GetLeftMargin() + (measure->GetLeft() - system->GetLeft()) +
                          measure->GetWidth() / 2;
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, h, system->GetTop() + 200)));
    }
    // Idle passes over two blink intervals; false when the caret showed at either.
    bool StaysOffOverTwoBlinks() {
        bool off = true;
        for (int i = 0; i < 2; ++i) {
            now += InsertionCaret::BlinkInterval();
            app->OnIdle(0);
            off = off && !view->GetCaret()->IsDrawn();
        }
        return off;
    }

    int64_t now = 0;
    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
};

TEST_F(CaretPlaceTest, ACaretWhoseMeasureIsGoneNamesNoPlaceBlinksNowhereAndTakesNoPaste) {
    Open(1);
    const struct {
        const char* name;
        int caretMeasure; // 0-based, after the set-up (the new measure is the sixth)
        std::function<void(CaretPlaceTest&)> setUp, remove;
        int takeBack; // the command that brings the measure back
    } cases[] = {
        {"the measure removed",
         5,
         {},
         [](CaretPlaceTest& t) {
             t.RunWithDialog<DRimuoviBattuta>(kCmdRemoveMeasures, [](DRimuoviBattuta& dialog) {
                 dialog.SetItemInt(MeasureRangeFields::kFromField, 6);
                 dialog.SetItemInt(MeasureRangeFields::kToField, 6);
                 ClickItem(dialog, ui::kIdOk);
             });
         },
         kCmdEditUndo},
        {"the added measure taken back by Undo", 5,
         [](CaretPlaceTest& t) {
             t.RunWithDialog<DAggiungiBattuta>(kCmdAddMeasures, [](DAggiungiBattuta& dialog) {
                 dialog.SetItemInt(DAggiungiBattuta::kMeasureField, 6);
                 ClickItem(dialog, ui::kIdOk);
             });
         },
         [](CaretPlaceTest& t) { ASSERT_TRUE(t.Command(kCmdEditUndo)); }, kCmdEditRedo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setUp) c.setUp(*this);
        const std::vector<uint8_t> start = SavedBytes();
        MarkWholePage(*view);
        ASSERT_TRUE(RunCommand(kCmdEditCopy));
        Measure* target = DocumentMeasures(score).at(size_t(c.caretMeasure));
        ClickIn(target);
        ASSERT_EQ(view->GetCaret()->GetCoordinate()->GetMeasure(), target);
        const std::vector<uint8_t> beforeRemoval = SavedBytes();
        c.remove(*this);
        ASSERT_NE(SavedBytes(), beforeRemoval);

        EXPECT_EQ(view->GetCaret()->GetCoordinate()->GetMeasureStaff(), nullptr);
        // An arrow key lets the caret blink again: there is no place to blink at.
        ASSERT_TRUE(RunCommand(kCmdHandleLeft));
        EXPECT_TRUE(StaysOffOverTwoBlinks());
        const std::vector<uint8_t> afterRemoval = SavedBytes();
        RunCommand(kCmdEditPaste);
        EXPECT_EQ(SavedBytes(), afterRemoval);
        EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
        // The paste made no step: the removal can still be taken back.
        ASSERT_TRUE(RunCommand(c.takeBack));
        EXPECT_EQ(SavedBytes(), beforeRemoval);
        // Back to the score of the set-up for the next case.
        if (SavedBytes() != start) RunCommand(kCmdEditUndo);
    }
}

TEST_F(CaretPlaceTest, ACaretOnAnotherPageThanTheShownOneDoesNotBlinkOnTheShownPage) {
    Open(2);
    Measure* first = DocumentMeasures(score).front();
    ClickIn(first);
    ASSERT_EQ(view->GetCaret()->GetCoordinate()->GetMeasure(), first);
    view->ShowPage(2);
    ASSERT_TRUE(RunCommand(kCmdHandleLeft));
    EXPECT_TRUE(StaysOffOverTwoBlinks());
    // Back on its page, the caret blinks again once let.
    view->ShowPage(1);
    ASSERT_TRUE(RunCommand(kCmdHandleLeft));
    EXPECT_FALSE(StaysOffOverTwoBlinks());
    EXPECT_EQ(view->GetCaret()->GetCoordinate()->GetMeasure(), first);
}

TEST_F(CaretPlaceTest, ACaretWhoseMeasureMovesToAnotherSystemFollowsIt) {
    Open(1);
    Measure* fifth = DocumentMeasures(score).at(4);
    ClickIn(fifth);
    System* before = view->GetCaret()->GetCoordinate()->GetSystem();
    ASSERT_EQ(before, SystemMeasureRel::GetSystem(fifth));
    RunWithDialog<DBattutePerSistema>(kCmdMeasuresPerSystem, [](DBattutePerSistema& dialog) {
        dialog.SetItemText(LayoutCountFields::kCountField, "6");
        ClickItem(dialog, LayoutCountFields::kAll);
        ClickItem(dialog, ui::kIdOk);
    });
    System* now = SystemMeasureRel::GetSystem(fifth);
    ASSERT_NE(now, before);
    ASSERT_TRUE(RunCommand(kCmdHandleLeft));
    EXPECT_FALSE(StaysOffOverTwoBlinks());
    EXPECT_EQ(view->GetCaret()->GetCoordinate()->GetMeasure(), fifth);
    EXPECT_EQ(view->GetCaret()->GetCoordinate()->GetSystem(), now);
}

} // namespace
