// Dashed barlines chosen in the "Barres de mesure" dialog, drawn through the
// window's port: in a score whose staves overlap (a staff with a wide line
// spacing reaches below the next one's top line) a dashed line between the
// staves covers the span a solid one would, instead of ending the program.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellFixture.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "dialogs/commands/BarraBattute.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/structure/document/Measure.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <vector>

namespace {

// Three times the builder's line spacing: the violin staff's bottom line falls
// below the top line of the piano staff under it.
constexpr int32_t kWideLineSpaceInDashedBarlineTest = 3 * ScoreBuilder::kLineSpace;
constexpr int kDashedKindButton = 4;
constexpr int kBetweenStavesButton = 2;

class DashedBarlineTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(WriteBuilderScoreOnPort(
            folder.filePath("overlap.zun"), 1, 2, 3, [](ScoreBuilder& built, GraphicPort*) {
                for (int system : {0, 1})
                    built.StaffAt(system, 0)->SetLineSpace(kWideLineSpaceInDashedBarlineTest);
            }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(folder.filePath("overlap.zun")));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        score = view->WindowZuna::GetDocument();
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
    }

    QTemporaryDir folder;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
};

TEST_F(DashedBarlineTest, BetweenOverlappingStavesTheDashedLineIsDrawn) {
    ASSERT_TRUE(score);
    const std::vector<uint8_t> before = SavedBytes();
    bool done = false;
    EXPECT_TRUE(DriveModalDialog<DBarraBattuta>(
        [&] { done = RunCommand(kCmdBarLines); },
        [](DBarraBattuta& dialog) {
            dialog.SetItemText(MeasureRangeFields::kFromField, "1");
            dialog.SetItemText(MeasureRangeFields::kToField, "6");
            ClickItem(dialog, DBarraBattuta::kKindButtons[kDashedKindButton]);
            ClickItem(dialog, DBarraBattuta::kFormatButtons[kBetweenStavesButton]);
            ClickItem(dialog, ui::kIdOk);
        }));
    ASSERT_TRUE(done);
    // The page is drawn again with the new barlines, the program still runs.
    {
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
    }
    for (Measure* measure : DocumentMeasures(score)) {
        EXPECT_EQ(measure->GetRightBarline(), Measure::kDashed) << measure->GetNumber();
        EXPECT_EQ(measure->GetRightBarConnection(), Measure::kBetweenStaves) << measure->GetNumber();
    }
    EXPECT_TRUE(messages.empty());
    const std::vector<uint8_t> after = SavedBytes();
    EXPECT_EQ(ReopenedBytes(after), after);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

} // namespace
