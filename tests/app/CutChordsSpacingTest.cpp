// "Couper" run on the first right-hand chords of a piano's measure of four
// quarters over two halves, from the menu and from a user button given the
// function: with automatic spacing the chords left are laid out by time
// again, so that the page reads back as the score sounds and the window shows
// what a full redraw shows; without it they keep their places.
#include "EngravedScore.h"
#include "HandsScore.h"
#include "HandsScoreChords.h"
#include "RepaintCheck.h"
#include "ShellFixture.h"
#include "SpacingDialog.h"

#include "app/CZunaWinView.h"
#include "app/ToolbarCommands.h"
#include "dialogs/commands/UserButtonFunctions.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "resources/CommandIds.h"

#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The right hand's chords the cut takes, of the four of the first measure.
constexpr size_t kCutChords = 2;
// The user button given "Couper".
constexpr int kCutButton = 1;

class CutChordsSpacingTest : public ShellFixture {
protected:
    std::vector<Chords*> RightHand() const { return RightHandChords(*view); }
    std::vector<int32_t> Places() const { return ChordPlaces(RightHand()); }
    // Marks the cut's chords, a chord being left after them.
    void MarkFirstChords() {
        ASSERT_GT(RightHand().size(), kCutChords);
        MarkFirstRightHandChords(*view, kCutChords);
    }
    // The code a user button is given to cut.
    static int16_t CutCode() {
        const UserButtonFunctions::Group& edit = UserButtonFunctions::GroupAt(0);
        for (int i = 0; i < edit.count; ++i)
            if (ToolbarCommands::CommandOfCode(int16_t(edit.base + i)) == kCmdEditCut)
                return int16_t(edit.base + i);
        return 0;
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
};

} // namespace

TEST_F(CutChordsSpacingTest, TheChordsLeftStandInTheColumnsOfTheirNewMomentsOnlyWithAutomaticSpacing) {
    const struct {
        const char* name;
        int command;
        bool automatic;
    } cases[] = {
        {"menu-spaced", kCmdEditCut, true},
        {"button-spaced", kCmdUserButtonFirst + kCutButton - 1, true},
        {"menu-unspaced", kCmdEditCut, false},
    };
    ASSERT_NE(CutCode(), 0);
    SetPrefUserToolbarCode(kCutButton, CutCode());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromLatin1(c.name) + ".zun");
        ASSERT_TRUE(WriteHandsScore(path, kHandsMeasures));
        view = OpenShownScore(path);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, kHandsMeasures));
        if (!c.automatic) {
            ASSERT_TRUE(RunCommand(kCmdAutoSpacing));
        }
        const std::vector<int32_t> before = Places();
        MarkFirstChords();
        ASSERT_TRUE(RunCommand(c.command));
        ASSERT_EQ(RightHand().size(), before.size() - kCutChords);
        const QImage shown = ShownPage(view);
        EXPECT_TRUE(SamePixels(shown, FullyRedrawnPage(view), std::string("cut-") + c.name));
        if (c.automatic) {
            EXPECT_EQ(FaultLines(ScoreReadingFaults(*view, "")), "");
        } else {
            EXPECT_EQ(Places(), std::vector<int32_t>(before.begin() + kCutChords, before.end()));
        }
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(Places(), before);
        view->GetPort()->DeleteSelection();
        view->ScrollView::GetDocument()->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
