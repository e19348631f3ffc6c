/*
 * Builds a tabbed dialog whose three pages are members, created as hidden child dialogs over the
 * tab control when the dialog initialises. ShowPage then reveals one of them, first at start and
 * later on each tab change. The tab's selection is used directly as the page index, so the labels
 * and the cases of Page must keep the same order.
 */
#include "app/CAboutDlg.h"

#include "resources/ProductPictures.h"
#include "resources/ShellDialogTemplates.h"

namespace {
constexpr int kAboutTemplate = 100;
const char* const kCAboutDlgTabLabels[] = {"Zuna", "Credits", "Droits"};
} // namespace

CAboutDlg::CAboutDlg() : ui::Dialog(kAboutTemplate, nullptr), _page1(this), _page2(this), _page3(this) {
    OnNotify(kIdAboutTabs, ui::Notification::SelectionChanged,
             [this] { ShowPage(Item(kIdAboutTabs).CurSel()); });
}

ui::Dialog* CAboutDlg::Page(int index) {
    switch (index) {
    case 0:
        return &_page1;
    case 1:
        return &_page2;
    case 2:
        return &_page3;
    default:
        return nullptr;
    }
}

bool CAboutDlg::OnInitDialog() {
    ui::DialogControl tabs = Item(kIdAboutTabs);
    for (const char* label : kCAboutDlgTabLabels)
        tabs.AddTab(QString::fromUtf8(label));
    // The pages stand inside the tab control, below its tabs.
    const QRect area = tabs.Widget()->geometry();
    const QPoint offset = MapDialogRect(QRect(1, 15, 0, 0)).topLeft();
    for (int index = 0; index < 3; ++index) {
        ui::Dialog* page = Page(index);
        page->CreateChild(this);
        page->move(area.topLeft() + offset);
        page->hide();
    }
    ShowPage(0);
    setWindowTitle(QStringLiteral("A propos de Zuna (%1)").arg(QString::fromUtf8(kEditionLabel)));
    return true;
}

void CAboutDlg::ShowPage(int index) {
    // An index such as -1 leaves the present page showing; past this check Page cannot return
    // null.
    if (index < 0 || index > 2) return;
    for (int page = 0; page < 3; ++page)
        Page(page)->hide();
    _current = index;
    Page(index)->show();
    Page(index)->raise();
    if (index == 0) _page1.ShowPictures();
    if (index == 1) _page2.ShowPictures();
    if (index == 2) _page3.ShowPictures();
}
