#include "MarkedPage.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "port/WRegion.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "support/ScoreFile.h"

#include <QComboBox>
#include <QTemporaryDir>

namespace {

// A started shell with a piano score of two pages open in a score window.
class ScoreViewResizeTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("piano.zun");
        ASSERT_TRUE(WriteBuilderScore(path, 2, 2, 4));
        view = OpenShownScore(path, QSize(700, 900));
        ASSERT_NE(view, nullptr);
    }

    // The area between two page points marked and shown inverted, as the
    // arrow's band leaves it.
    void MarkBand(Point from, Point to) { MarkPageBand(*view, from, to); }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
};

} // namespace

// With a fitted zoom, resizing the window zooms the page anew. The marked
// area is kept in pixels of the zoom it was marked at, so the new zoom drops
// it, as the zoom commands do: the page shows no stale band, and the erase
// command afterwards finds nothing marked instead of an area of another zoom.
TEST_F(ScoreViewResizeTest, AFitZoomThatChangesWithTheWindowDropsTheMarkedArea) {
    for (int16_t choice : {WindowZuna::kChoiceFitPage, WindowZuna::kChoiceFitWidth}) {
        view->resize(700, 900);
        view->ApplyZoomChoice(choice);
        view->UpdateNow();
        MarkBand(Point{0, 0}, Point{12000, 6000});
        const int16_t zoom = view->GetPort()->_zoomRatio;
        view->resize(450, 600);
        QCoreApplication::processEvents();
        ASSERT_NE(view->GetPort()->_zoomRatio, zoom) << choice;
        ASSERT_EQ(view->GetPort()->GetSelection(), nullptr) << choice;
        const std::vector<uint8_t> before = SavedBytes();
        RunCommand(kCmdEditErase);
        EXPECT_EQ(SavedBytes(), before) << choice;
    }
}

// A resize that leaves the fitted zoom as it was keeps the marked area.
TEST_F(ScoreViewResizeTest, AResizeThatKeepsTheFitZoomKeepsTheMarkedArea) {
    view->ApplyZoomChoice(WindowZuna::kChoiceFitWidth);
    view->resize(700, 800);
    QCoreApplication::processEvents();
    MarkBand(Point{0, 0}, Point{12000, 6000});
    const int16_t zoom = view->GetPort()->_zoomRatio;
    view->resize(700, 600); // the width alone decides the zoom
    QCoreApplication::processEvents();
    ASSERT_EQ(view->GetPort()->_zoomRatio, zoom);
    EXPECT_NE(view->GetPort()->GetSelection(), nullptr);
}

// "Page" chosen in the tool bar's zoom list draws the page at the zoom that
// the window keeps: the fit of its client area less the scroll margin, as a
// resize fits it, so the page does not draw at one zoom and then settle at
// another (it drew at 111 % and settled at 109 %).
TEST_F(ScoreViewResizeTest, ThePageFitChosenInTheZoomListIsTheZoomTheWindowKeeps) {
    DefaultToolbar* toolbar = DefaultToolbar::Instance();
    ASSERT_NE(toolbar, nullptr);
    emit toolbar->ZoomCombo()->activated(WindowZuna::kChoiceFirstFixed);
    QCoreApplication::processEvents();
    emit toolbar->ZoomCombo()->activated(WindowZuna::kChoiceFitPage);
    const int16_t drawn = view->GetPort()->_zoomRatio;
    QCoreApplication::processEvents();
    EXPECT_EQ(view->GetPort()->_zoomRatio, drawn);
    view->GetPort()->_zoomRatio = GraphicPort::kActualSize;
    const WindowZuna::PageSize page = WindowZuna::DevicePageSize(*view->GetPort());
    view->GetPort()->_zoomRatio = drawn;
    EXPECT_EQ(drawn,
              WindowZuna::FitZoom(WindowZuna::kFitPage, view->ClientWidth() - WindowZuna::kScrollMargin,
                                  view->ClientHeight() - WindowZuna::kScrollMargin, page));
}
