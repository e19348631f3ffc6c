/*
 * Asks for a number of systems per page and the pages it applies to, and holds the answer in
 * members. The constructor takes the starting mode and page run from the window before a control
 * is written, and OnInitDialog then puts them in the fields. From there on the two page fields
 * write back through their change handlers, so _from and _to follow the typing. The count and the
 * choice between all pages and a run are left to the _count helper.
 */
#include "dialogs/commands/DSistemiPerPagina.h"

#include "display/WindowZuna.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "port/WinPort.h"
#include "resources/StringIds.h"

#include <algorithm>

namespace {

using ui::ControlKind;
using FInDSistemiPerPagina = LayoutCountFields;

// The inner controls name this id as their box, so their cells are counted inside the group box;
// OK and Cancel stay outside it.
constexpr int kDSistemiPerPaginaSystemsBox = 2001;
constexpr int kDSistemiPerPaginaFieldWidth = 28;
// The question asked for more than 15 systems a page.

ui::DialogTemplate SystemsPerPageTemplate() {
    // clang-format off
    return {.id = DSistemiPerPagina::kTemplate, .caption = "Nb. de systèmes par page", .controls = {
        {.id = kDSistemiPerPaginaSystemsBox, .kind = ControlKind::GroupBox, .text = "Systèmes", .cell = {0, 0}},
        {.kind = ControlKind::Static, .text = "Nb. de systèmes par page", .cell = {0, 0, 1, 2}, .box = kDSistemiPerPaginaSystemsBox},
        {.id = FInDSistemiPerPagina::kCountField, .kind = ControlKind::Edit, .rect = {0, 0, kDSistemiPerPaginaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 2}, .box = kDSistemiPerPaginaSystemsBox},
        {.id = FInDSistemiPerPagina::kCountSpin, .kind = ControlKind::Spin, .cell = {0, 3}, .box = kDSistemiPerPaginaSystemsBox},
        {.id = FInDSistemiPerPagina::kAll, .kind = ControlKind::RadioButton, .text = "pour toutes les pages", .style = ui::kGroup, .cell = {1, 0, 1, 4}, .box = kDSistemiPerPaginaSystemsBox},
        {.id = FInDSistemiPerPagina::kRange, .kind = ControlKind::RadioButton, .text = "seulement pour les pages suivantes:", .cell = {2, 0, 1, 4}, .box = kDSistemiPerPaginaSystemsBox},
        {.kind = ControlKind::Static, .text = "de la page", .cell = {3, 1}, .box = kDSistemiPerPaginaSystemsBox},
        {.id = FInDSistemiPerPagina::kFromField, .kind = ControlKind::Edit, .rect = {0, 0, kDSistemiPerPaginaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {3, 2}, .box = kDSistemiPerPaginaSystemsBox},
        {.id = FInDSistemiPerPagina::kFromSpin, .kind = ControlKind::Spin, .cell = {3, 3}, .box = kDSistemiPerPaginaSystemsBox},
        {.kind = ControlKind::Static, .text = "à la page", .cell = {4, 1}, .box = kDSistemiPerPaginaSystemsBox},
        {.id = FInDSistemiPerPagina::kToField, .kind = ControlKind::Edit, .rect = {0, 0, kDSistemiPerPaginaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {4, 2}, .box = kDSistemiPerPaginaSystemsBox},
        {.id = FInDSistemiPerPagina::kToSpin, .kind = ControlKind::Spin, .cell = {4, 3}, .box = kDSistemiPerPaginaSystemsBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

// Whether the window's port holds a marked area.
bool HasMarkedArea(WindowZuna* window) {
    WinPort* port = window ? window->GetPort() : nullptr;
    WRegion* area = port ? port->GetSelection() : nullptr;
    // A port can hold a region that encloses nothing, so a non-null selection alone does not prove
    // a marked area.
    return area && !port->EmptyRegion(area);
}

int16_t StartingMode(WindowZuna* window) {
    return HasMarkedArea(window) ? FInDSistemiPerPagina::kModeRange : FInDSistemiPerPagina::kModeAll;
}

} // namespace

DSistemiPerPagina::DSistemiPerPagina(WindowZuna* window, QWidget* parent)
    : ui::Dialog(SystemsPerPageTemplate(), parent), _count(*this, kStrAskManySystems, StartingMode(window)) {
    Document* document = window ? window->GetDocument() : nullptr;
    // A missing document, or one without pages, still counts as one page. This keeps the bounds 1
    // .. _pageCount in order, which std::clamp requires.
    _pageCount = std::max<int16_t>(document ? document->GetPageCount() : 1, 1);
    // StartingMode gives the range mode only for a non-null window, so window is used here without
    // a test. Page 3 of 8 gives 3 to 3; a number of 9 would come down to 8.
    if (_count.Mode() == FInDSistemiPerPagina::kModeRange && window->GetPage())
        _from = _to = std::clamp<int16_t>(window->GetPage()->GetNumber(), 1, _pageCount);
    OnNotify(FInDSistemiPerPagina::kFromField, ui::Notification::Changed,
             [this] { _from = int16_t(BoundItemInt(FInDSistemiPerPagina::kFromField, 1, _pageCount)); });
    OnNotify(FInDSistemiPerPagina::kToField, ui::Notification::Changed,
             [this] { _to = int16_t(BoundItemInt(FInDSistemiPerPagina::kToField, 1, _pageCount)); });
}

bool DSistemiPerPagina::OnInitDialog() {
    for (auto [spin, field] : {std::pair{FInDSistemiPerPagina::kFromSpin, FInDSistemiPerPagina::kFromField},
                               std::pair{FInDSistemiPerPagina::kToSpin, FInDSistemiPerPagina::kToField}}) {
        ui::DialogControl arrows = Item(spin);
        // The arrows get the general limits of the shared fields; the page count is applied by
        // BoundItemInt in the change handlers.
        arrows.SetRange(FInDSistemiPerPagina::kSpinFirst, FInDSistemiPerPagina::kSpinLast);
        arrows.SetBuddy(Item(field));
    }
    // Writing a field reports a change, and the handlers then store what they read in _from or
    // _to. The copies keep the starting values apart from that while the fields are filled.
    const int16_t from = _from, to = _to;
    SetItemInt(FInDSistemiPerPagina::kFromField, from);
    SetItemInt(FInDSistemiPerPagina::kToField, to);
    _count.Initialise();
    return true;
}
