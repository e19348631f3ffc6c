// "Nb. de mesures par système" then "Nb. de systèmes par page", run from
// their menu items with their dialogs accepted as they open, on the score of
// every attached symbol: every page read back shows every chord of its
// measures. The first system of a page followed the one before it by its
// left edge alone, so a system moved to a page grew past the paper and the
// chords of its last measure were drawn off the page.
#include "EngravedScore.h"
#include "ModalDialog.h"
#include "ShellFixture.h"

#include "dialogs/commands/DBattutePerSistema.h"
#include "dialogs/commands/DSistemiPerPagina.h"
#include "support/AttachedSymbolsScore.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

class FilledPageChordsTest : public ShellFixture {
protected:
    // The command run, its dialog accepted as it opens, and the pages redrawn.
    template <typename D> void Accept(CZunaWinView& view, int command) {
        ASSERT_TRUE(DriveModalDialog<D>([&] { RunCommand(command); }, [](D& dialog) { dialog.OnOK(); }));
        view.UpdateNow();
        QCoreApplication::processEvents();
    }

    QTemporaryDir folder;
};

TEST_F(FilledPageChordsTest, EveryChordIsDrawnOnThePagesTheCountsFill) {
    const QString path = folder.filePath("attached.zun");
    ASSERT_TRUE(WriteAttachedSymbolsScore(path));
    CZunaWinView* view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    SpaceEveryMeasure(*app, *view);
    Accept<DBattutePerSistema>(*view, kCmdMeasuresPerSystem);
    EXPECT_EQ(ScoreReadingFaults(*view, "measures per system: ", page_reading::PageLayout::kUserSet),
              std::vector<std::string>{});
    Accept<DSistemiPerPagina>(*view, kCmdSystemsPerPage);
    EXPECT_EQ(ScoreReadingFaults(*view, "systems per page: ", page_reading::PageLayout::kUserSet),
              std::vector<std::string>{});
}

} // namespace
