// The floating palettes as windows: tool windows of the main frame, brought
// forward by their menu items, and gone once no document is open.
#include "ShellFixture.h"

#include "app/BasePalette.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "platform/ui/ChildFrame.h"
#include "resources/CommandIds.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

namespace {
// A started shell with a one-page score written to a file.
class PaletteWindowsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        scorePath = folder.filePath("score.zun");
        ASSERT_TRUE(WriteBuilderScore(scorePath, 1, 2, 4));
    }
    ui::ChildFrame* Open() {
        auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(scorePath));
        return document && document->ScoreView() ? document->ScoreView()->Frame() : nullptr;
    }

    QTemporaryDir folder;
    QString scorePath;
};
} // namespace

TEST_F(ShellFixture, PalettesAreToolWindowsOfTheMainFrame) {
    for (int index = 0; index < CMainFrame::kPaletteCount; ++index) {
        BasePalette* palette = frame->Palette(index);
        EXPECT_TRUE(palette->isWindow()) << index;
        EXPECT_EQ(palette->windowType(), Qt::Tool) << index;
        EXPECT_EQ(palette->parentWidget(), frame) << index;
    }
}

TEST_F(PaletteWindowsTest, ThePaletteMenuItemShowsAShownPaletteRatherThanHidingIt) {
    ui::ChildFrame* child = Open();
    ASSERT_NE(child, nullptr);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(app->ExecuteCommand(kCmdPaletteNotes));
        EXPECT_TRUE(frame->Palette(CMainFrame::kNotes)->isVisible()) << pass;
    }
    child->DestroyFrame();
}

TEST_F(PaletteWindowsTest, ThePalettesGoWhenTheLastDocumentWindowCloses) {
    ui::ChildFrame* first = Open();
    ui::ChildFrame* second = Open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(app->ExecuteCommand(kCmdPaletteNotes));
    first->DestroyFrame();
    EXPECT_TRUE(frame->Palette(CMainFrame::kGeneral)->isVisible());
    EXPECT_TRUE(frame->Palette(CMainFrame::kNotes)->isVisible());
    second->DestroyFrame();
    for (int index = 0; index < CMainFrame::kPaletteCount; ++index)
        EXPECT_FALSE(frame->Palette(index)->isVisible()) << CMainFrame::PaletteTitle(index);
}
