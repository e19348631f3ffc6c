/*
 * Checks that NewUntitledWindow takes a document prepared in a preview window over into a titled
 * score window. Prepare creates the pool, builds the score on a borrowed drawing surface and hands
 * back both the window and the pool. The test then compares the new view's document and pool with
 * the prepared ones by pointer, so a copy would fail.
 */
#include "ShellFixture.h"

#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "app/NewUntitledWindow.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "platform/ui/ChildFrame.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "support/ScoreBuilder.h"
#include "support/Surface.h"

#include <QComboBox>

namespace {

// A document of two pages prepared in a preview window with a pool of its
// own, as the new-document wizard prepares it.
class NewUntitledWindowTest : public ShellFixture {
protected:
    WindowZuna* Prepare(NewMemoryPool*& pool) {
        // The pool goes back through the reference because NewUntitledWindow needs it next to the
        // window that was built on it.
        pool = MemoryManager::Instance()->NewPool(0);
        auto* preview = new WindowZuna(pool);
        WinPort* port = preview->GetPort();
        port->SetHDC(&surface.dc);
        ScoreBuilder score;
        score.Pages({}).AllPreferences(port);
        score.Pages({2}).Pages({2});
        score.Staves(port).Measures(2);
        // The surface's context is lent for the layout above; the port is cleared of it before the
        // window leaves this method.
        port->SetHDC(nullptr);
        preview->SetDocument(score.GetDocument());
        preview->SetPage(score.PageAt(0));
        return preview;
    }
    Surface surface{64, 64};
};

} // namespace

TEST_F(NewUntitledWindowTest, ThePreparedDocumentOpensInATitledWindowWithItsPool) {
    NewMemoryPool* pool = nullptr;
    WindowZuna* preview = Prepare(pool);
    Document* document = preview->GetDocument();
    WindowZuna* window = NewUntitledWindow(preview, pool);
    auto* view = dynamic_cast<CZunaWinView*>(window);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(WindowZuna::instance, view);
    EXPECT_EQ(view->WindowZuna::GetDocument(), document);
    EXPECT_EQ(view->GetPool(), pool);
    EXPECT_EQ(view->GetPage()->GetNumber(), 1);
    EXPECT_EQ(view->Frame()->windowTitle(), "Sans titre");
    EXPECT_EQ(DefaultToolbar::Instance()->PageCombo()->count(), 2);
    EXPECT_FALSE(DefaultToolbar::Instance()->ControlsDisabled());

    // The next untitled window has a number.
    WindowZuna* second = NewUntitledWindow(Prepare(pool), pool);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(dynamic_cast<CZunaWinView*>(second)->Frame()->windowTitle(), "Sans titre 1");
}
