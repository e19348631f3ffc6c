// The "Centrage automatique" commands spread the current page's systems, each
// in one step that Undo takes back byte for byte.
#include "ShellFixture.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "resources/CommandIds.h"
#include "support/ScoreFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

// Opens a one-page score of three systems in the started shell, runs each centring command on it
// and compares the system tops with even steps down the usable page height. Saving before the
// command and after Undo turns the whole document into bytes, so anything Undo leaves behind shows
// up as a difference. A fatal failure in SetUp keeps the test body from running on a null document
// or view.
class ScoreCommandsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(WriteBuilderScore(folder.filePath("three.zun"), 1, 3, 2));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(folder.filePath("three.zun")));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
    }
    // Uses EXPECT because ASSERT cannot return from a function with a result; a file that fails to
    // open yields empty bytes, with the failure already recorded.
    QByteArray Saved(const char* name) {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(document->DoSave(path, true));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    std::vector<System*> Systems() {
        std::vector<System*> systems;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            systems.push_back(system);
        return systems;
    }

    QTemporaryDir folder;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
};

TEST_F(ScoreCommandsTest, CentringSpreadsTheSystemsOfThePageInOneUndoableStep) {
    Page* page = view->GetPage();
    const int32_t usable = Document::_pageHeight - page->GetTopMargin() - page->GetBottomMargin();
    for (int command : {kCmdCenterSystems, kCmdCenterStaves}) {
        const QByteArray before = Saved("before.zun");
        const std::vector<int32_t> heights = {Systems()[0]->GetHeight()};
        ASSERT_TRUE(RunCommand(command));
        // The step is cut to a whole number before it is multiplied: a usable height of 10000
        // gives offsets 0, 3333 and 6666, not 6667.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Systems()[i]->GetTop(), page->GetTopMargin() + i * (usable / 3)) << command;
        if (command == kCmdCenterSystems) {
            EXPECT_EQ(Systems()[0]->GetHeight(), heights[0]); // the tops only
        }
        // Also puts the score back, so the second command starts from the same layout as the
        // first.
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(Saved("after.zun"), before) << command;
    }
    EXPECT_TRUE(messages.empty());
}

} // namespace
