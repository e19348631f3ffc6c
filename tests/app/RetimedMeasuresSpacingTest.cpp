// The commands that change when the chords after the marked ones sound, run
// on the first right-hand chords of a piano's measure of four quarters over
// two halves, and the eraser clicked on the first one's head: with automatic
// spacing the measure is laid out by time again,
// so that the page reads back as the score sounds and the window shows what
// a full redraw shows, after Undo and Redo too; without it the chords keep
// their places.
#include "EngravedScore.h"
#include "HandsScore.h"
#include "HandsScoreChords.h"
#include "ModalDialog.h"
#include "NoteHeadClicks.h"
#include "RepaintCheck.h"
#include "ShellFixture.h"
#include "SpacingDialog.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "dialogs/commands/DGruppiIrregolari.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "resources/CommandIds.h"

#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

class RetimedMeasuresSpacingTest : public ShellFixture {
protected:
    std::vector<Chords*> RightHand() const { return RightHandChords(*view); }
    void MarkFirstChords(size_t count) { MarkFirstRightHandChords(*view, count); }
    static bool InTuplet(Chords* chord) {
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(AsVoiceSymbol(chord)))
            if (dynamic_cast<MarkIrreg*>(attribute)) return true;
        return false;
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
};

struct RetimingCase {
    std::string name;
    size_t marked; // the right hand's first chords marked, none for a click
    std::function<void()> command;
    // What the command did to the right hand's chords.
    std::function<bool(const std::vector<Chords*>&)> done;
};

} // namespace

TEST_F(RetimedMeasuresSpacingTest, TheCommandsLayTheirMeasuresOutByTimeOnlyWithAutomaticSpacing) {
    const RetimingCase cases[] = {
        {"erase", 2, [this] { EXPECT_TRUE(RunCommand(kCmdEditErase)); },
         [](const std::vector<Chords*>& chords) { return chords.size() == 2; }},
        {"tuplet", 3,
         [this] {
             EXPECT_TRUE(DriveModalDialog<DGruppiIrregolari>(
                 [this] { EXPECT_TRUE(RunCommand(kCmdTuplets)); },
                 [](DGruppiIrregolari& dialog) {
                     dialog.SetItemInt(DGruppiIrregolari::kFirstField, 3);
                     dialog.SetItemInt(DGruppiIrregolari::kSecondField, 2);
                     ClickItem(dialog, ui::kIdOk);
                 }));
         },
         [](const std::vector<Chords*>& chords) {
             return chords.size() == 4 && InTuplet(chords[0]) && InTuplet(chords[2]) && !InTuplet(chords[3]);
         }},
        {"eraser", 0,
         [this] {
             ASSERT_TRUE(RunCommand(kCmdCursorEraser));
             auto* note = dynamic_cast<Note*>(Children<ChordNoteRel>(RightHand().front()).Next());
             ASSERT_NE(note, nullptr);
             ClickNoteHead(view, note);
             ASSERT_TRUE(RunCommand(kCmdCursorArrow));
         },
         [](const std::vector<Chords*>& chords) { return chords.size() == 3; }},
    };
    for (const RetimingCase& c : cases)
        for (const bool automatic : {true, false}) {
            const std::string name = c.name + (automatic ? "-spaced" : "-unspaced");
            SCOPED_TRACE(name);
            const QString path = folder.filePath(QString::fromStdString(name) + ".zun");
            ASSERT_TRUE(WriteHandsScore(path, kHandsMeasures));
            view = OpenShownScore(path);
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, kHandsMeasures));
            ASSERT_EQ(FaultLines(ScoreReadingFaults(*view, "")), "");
            if (!automatic) {
                ASSERT_TRUE(RunCommand(kCmdAutoSpacing));
            }
            const std::vector<int32_t> before = ChordPlaces(RightHand());
            ExpectEditRepaintsAll(
                view, "retimed-" + name,
                [&] {
                    if (c.marked > 0) MarkFirstChords(c.marked);
                    c.command();
                },
                [this] { return RunCommand(kCmdEditUndo); }, [this] { return RunCommand(kCmdEditRedo); });
            const std::vector<Chords*> chords = RightHand();
            EXPECT_TRUE(c.done(chords));
            if (automatic) {
                EXPECT_EQ(FaultLines(ScoreReadingFaults(*view, "")), "");
            } else {
                // The chords left, the last ones, keep the places they had.
                ASSERT_LE(chords.size(), before.size());
                EXPECT_EQ(ChordPlaces(chords),
                          std::vector<int32_t>(before.end() - long(chords.size()), before.end()));
            }
            view->GetPort()->DeleteSelection();
            view->ScrollView::GetDocument()->CloseDocument();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}
