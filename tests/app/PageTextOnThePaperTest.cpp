// A page text prints whole on the paper at every door that places or moves
// one, through the started program on the project's minuet: the text tool
// clicked by the paper's right edge ran "rit." past it; the title dragged
// with the arrow by its middle to the paper's top edge left its upper half
// off the paper; a text pasted
// with the pointer above the page ("Coller" places page texts at the
// pointer) stood wholly above the paper. Each page is read back as a
// musician reads the print (support/PageInk): no page text off the paper.
#include "EngravedScore.h"
#include "MarkedPage.h"
#include "ShellClicks.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "app/PaletteCommands.h"
#include "app/SymbolPalette.h"
#include "dialogs/commands/DTesto.h"
#include "dialogs/commands/Testo.h"
#include "display/InsertionCaret.h"
#include "display/WindowSheet.h"
#include "model/marks/PageText.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "port/Rect.h"
#include "resources/CommandIds.h"
#include "tools/insert/PaletteToolState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <QToolButton>

#include <string>
#include <vector>

namespace page_text_on_paper {

enum class Door { kClick, kDrag, kPaste };

struct DoorCase {
    const char* name;
    Door door;
};

class PageTextOnThePaperTest : public ShellFixture, public ::testing::WithParamInterface<DoorCase> {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"), QSize(1300, 1700));
        ASSERT_NE(view, nullptr);
        // Zoomed out, the whole paper shows inside the window.
        view->SetZoom(kWholePaperZoom);
        BorrowedDeviceContext borrowed(*view);
        view->Redraw();
    }

    // The page texts drawn off the paper, as the print reads them.
    std::vector<std::string> TextsOffThePaper(const std::string& label) {
        std::vector<std::string> off;
        for (const std::string& fault : ScoreInkFaults(view->WindowZuna::GetDocument(), label))
            if (fault.find("PageText") != std::string::npos &&
                fault.find("off the paper") != std::string::npos)
                off.push_back(fault);
        return off;
    }

    // The text tool chosen with "rit." typed into its dialog, to go on the page.
    void PrepareTheTextTool() {
        constexpr int16_t kTextTool = 1;
        ASSERT_TRUE(RunCommand(kCmdPaletteText));
        auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kText));
        ASSERT_NE(palette, nullptr);
        QToolButton* button = PaletteItemButton(palette, kToolText, kTextTool);
        ASSERT_NE(button, nullptr);
        PressAndRelease(button, QPointF(button->width() / 2.0, button->height() / 2.0));
        bool typed = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<Testo*>(QApplication::activeModalWidget());
            if (!dialog) return;
            dialog->SetItemText(Testo::kTextField, "rit.");
            static_cast<QAbstractButton*>(dialog->Item(DTesto::kPage).Widget())->click();
            dialog->OnOK();
            typed = true;
        });
        palette->OnPaletteDoubleClick();
        ASSERT_TRUE(typed);
    }

    Page* FirstPage() { return view->GetPage(); }

    // A pixel of the window where the page shows the object: the sheet's
    // hit test finds it there; (-1, -1) where none does.
    QPoint PixelOf(DrawPatch* object) const {
        for (int py = 0; py < view->viewport()->height(); py += 2)
            for (int px = 0; px < view->viewport()->width(); px += 2) {
                const Point at = view->PagePointOf(QPoint(px, py));
                if (view->GetSheet()->HitTest(at.h, at.v, nullptr) == object) return QPoint(px, py);
            }
        return QPoint(-1, -1);
    }

    static constexpr int kWholePaperZoom = 50;
    // The minuet's titles end above this depth under the top margin.
    static constexpr int32_t kUnderTheTitles = 1000;
    CZunaWinView* view = nullptr;
};

TEST_P(PageTextOnThePaperTest, ThePageTextsPrintWholeOnThePaper) {
    Page* page = FirstPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(TextsOffThePaper("opened, "), std::vector<std::string>{});
    size_t texts = 0;
    for (PageText* text : Children<PagePageTextRel>(page))
        texts += text != nullptr;
    switch (GetParam().door) {
    case Door::kClick: {
        PrepareTheTextTool();
        // A click a little inside the paper's right edge, by the first system.
        System* first = Children<PageSystemRel>(page).Next();
        ASSERT_NE(first, nullptr);
        constexpr int32_t kInsideTheEdge = 60;
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, Document::_pageWidth - kInsideTheEdge,
                                                               first->GetTop() + first->GetHeight() / 2)));
        ++texts;
        break;
    }
    case Door::kDrag: {
        // "Menuet" grabbed where the page shows it and dragged far above the paper.
        PageText* title = nullptr;
        for (PageText* text : Children<PagePageTextRel>(page))
            if (text->GetText() == "Menuet") title = text;
        ASSERT_NE(title, nullptr);
        const QPoint grab = PixelOf(title);
        ASSERT_GE(grab.x(), 0);
        // The pointer goes up to the paper's top edge (past it the drag
        // follows no pointer), the text above it past the edge.
        constexpr int32_t kByTheEdge = 10;
        const QPoint up(0, PageToDevice(view, 0, kByTheEdge).y() - grab.y());
        ASSERT_TRUE(DragBy(view->viewport(), grab, up, "the title"));
        BorrowedDeviceContext borrowed(*view);
        // It went up as far as the paper reaches.
        EXPECT_EQ(title->PageRect(view->GetPort()).top, 0);
        break;
    }
    case Door::kPaste: {
        // The titles marked by a band over them and copied, the caret on
        // the first measure, the pointer above the paper's top left corner.
        System* first = Children<PageSystemRel>(page).Next();
        ASSERT_NE(first, nullptr);
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
        }
        MarkPageBand(*view, Point{0, 0}, Point{Document::_pageWidth, page->GetTopMargin() + kUnderTheTitles});
        ASSERT_TRUE(RunCommand(kCmdEditCopy));
        {
            BorrowedDeviceContext borrowed(*view);
            constexpr int32_t kIntoTheMeasure = 900;
            constexpr int32_t kOnTheStaff = 400;
            view->GetCaret()->MoveTo(view->GetPort(), view->WindowZuna::GetDocument(), page,
                                     page->GetLeftMargin() + kIntoTheMeasure, first->GetTop() + kOnTheStaff);
            view->GetCaret()->Enable();
        }
        QCursor::setPos(view->viewport()->mapToGlobal(
            PageToDevice(view, -Document::_pageWidth / 10, -Document::_pageHeight / 10)));
        ASSERT_TRUE(RunCommand(kCmdEditPaste));
        texts *= 2;
        break;
    }
    }
    size_t now = 0;
    for (PageText* text : Children<PagePageTextRel>(page))
        now += text != nullptr;
    EXPECT_EQ(now, texts) << "the page texts of page 1";
    EXPECT_EQ(TextsOffThePaper(std::string(GetParam().name) + ", "), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Doors, PageTextOnThePaperTest,
                         ::testing::Values(DoorCase{"TextToolClick", Door::kClick},
                                           DoorCase{"TitleDragged", Door::kDrag},
                                           DoorCase{"Pasted", Door::kPaste}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace page_text_on_paper
