// A chord that a command changes in place (its notes moved, its stem turned)
// is shown as a full redraw shows it, with all that hangs on it: its dots,
// the notes' signs, its beam, and the handle of its stem where the stem
// handles are shown; after the command, its Undo and its Redo.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "RepaintCheck.h"
#include "ShellFixture.h"

#include "app/CZunaWinView.h"
#include "dialogs/commands/DTrasponi.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/PageSystemRel.h"
#include "resources/CommandIds.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// "seconde majeure" in the list of chromatic intervals.
constexpr int kChangedMajorSecond = 3;
// How far above and below its staves a marked system reaches, page units.
constexpr int32_t kChangedSystemBandReach = 600;
// Above every page: the band is marked from there.
constexpr int32_t kChangedPageReach = 30000;

class ChangedChordsRepaintTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        AnswerNoToKeepingChanges();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("minuet.zun");
        ASSERT_TRUE(QFile::copy(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun", path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        view = OpenShownScore(path, QSize(900, 1100));
        ASSERT_NE(view, nullptr);
    }

    // The first system of the page shown marked as the arrow's band marks it.
    void MarkFirstSystem() {
        System* system = Children<PageSystemRel>(view->GetPage()).Next();
        ASSERT_NE(system, nullptr);
        Page* page = view->GetPage();
        const int32_t left = page->GetLeftMargin();
        const int32_t top = page->GetTopMargin() + system->GetTop();
        MarkPageBand(*view, Point{left - kChangedSystemBandReach, -kChangedPageReach},
                     Point{left + system->GetWidth() + kChangedSystemBandReach,
                           top + system->GetHeight() + kChangedSystemBandReach});
    }

    // An entry of a list chosen as a click on it chooses it.
    static void Choose(ui::Dialog& dialog, int list, int entry) {
        auto* combo = static_cast<QComboBox*>(dialog.Item(list).Widget());
        combo->setCurrentIndex(entry);
        emit combo->activated(entry);
    }

    // What the window shows after the command and after its Undo and Redo
    // is what a full redraw of its page shows.
    void ExpectRedoneAsRedrawn(const std::string& name) {
        const QImage afterCommand = ShownPage(view);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        const QImage afterRedo = ShownPage(view);
        const QImage& full = RedrawnInFull(view);
        EXPECT_TRUE(SamePixels(afterCommand, full, name));
        EXPECT_TRUE(SamePixels(afterRedo, full, name + "-redo"));
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
};

// The minuet's second page, its first system up a major second: the dotted
// halves keep their dots on the window, as a full redraw draws them, after
// the command and after its Undo and Redo.
TEST_F(ChangedChordsRepaintTest, TransposedChordsShowTheirDots) {
    view->ShowPage(2);
    MarkFirstSystem();
    ASSERT_TRUE(DriveModalDialog<DTrasponi>([&] { ASSERT_TRUE(RunCommand(kCmdTransposition)); },
                                            [](DTrasponi& dialog) {
                                                ClickItem(dialog, DTrasponi::kUp);
                                                ClickItem(dialog, DTrasponi::kChromatic);
                                                dialog.SetItemText(DTrasponi::kOctavesField, "0");
                                                Choose(dialog, DTrasponi::kChromaticList,
                                                       kChangedMajorSecond);
                                                ClickItem(dialog, ui::kIdOk);
                                            }));
    ExpectRedoneAsRedrawn("transposed-dots");
}

// With the stems' handles shown, "En bas" over the first system: each handle
// stands at the new end of its stem, as a full redraw places it.
TEST_F(ChangedChordsRepaintTest, StemHandlesFollowTurnedStems) {
    ASSERT_TRUE(RunCommand(kCmdHandlesStems));
    MarkFirstSystem();
    ASSERT_TRUE(RunCommand(kCmdStemsDown));
    ExpectRedoneAsRedrawn("stems-down-handles");
}

} // namespace
