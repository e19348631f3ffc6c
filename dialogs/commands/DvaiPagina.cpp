/*
 * Asks for a page number and holds it within the document's pages while the user types. A change
 * of the field goes through OnPageChanged, which corrects the field and stores the result in
 * _page, where GetPage reads it.
 */
#include "dialogs/commands/DvaiPagina.h"

#include <algorithm>

namespace {

constexpr int kDvaiPaginaFieldWidth = 28;

// clang-format off
ui::DialogTemplate GoToPageTemplate() {
    return {.id = DvaiPagina::kTemplate, .caption = "Aller à la page", .controls = {
        {.kind = ui::ControlKind::Static, .text = "Page", .cell = {0, 0}},
        {.id = DvaiPagina::kPageField, .kind = ui::ControlKind::Edit, .rect = {0, 0, kDvaiPaginaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 1}},
        {.id = DvaiPagina::kPageSpin, .kind = ui::ControlKind::Spin, .cell = {0, 2}},
        {.id = ui::kIdOk, .kind = ui::ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ui::ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
}
// clang-format on

} // namespace

// A count of 0 or less is taken as 1, so the upper bound never falls below the lower one.
DvaiPagina::DvaiPagina(int pageCount, QWidget* parent)
    : ui::Dialog(GoToPageTemplate(), parent), _pageCount(std::max(1, pageCount)) {
    OnNotify(kPageField, ui::Notification::Changed, [this] { OnPageChanged(); });
}

bool DvaiPagina::OnInitDialog() {
    // The arrows run over the document's pages.
    Item(kPageSpin).SetRange(1, _pageCount);
    Item(kPageSpin).SetBuddy(Item(kPageField));
    SetItemInt(kPageField, 1);
    return true;
}

// With 12 pages, 40 becomes 12. The cast to 16 bits keeps the number intact for page counts up to
// 32767.
void DvaiPagina::OnPageChanged() {
    _page = int16_t(BoundItemInt(kPageField, 1, _pageCount));
}
