/*
 * Runs a dialog that collects how many pages to add, beside which page, and on which side. Input
 * flows from the controls through the handlers set in the constructor into _count, _page and
 * _after, which hold the current answers throughout. The document is kept only to ask it for its
 * page count; nothing here changes it.
 */
#include "dialogs/commands/DAggiungiPagina.h"

#include "model/structure/document/Document.h"

#include <algorithm>

namespace {

using ui::ControlKind;
using DInDAggiungiPagina = DAggiungiPagina;

constexpr int kDAggiungiPaginaPagesBox = 2001;
constexpr int kDAggiungiPaginaFieldWidth = 28;
// The arrows run over 1 .. this many.
constexpr int kDAggiungiPaginaSpinMaximum = 100;

ui::DialogTemplate AddPagesTemplate() {
    // clang-format off
    return {.id = DInDAggiungiPagina::kTemplate, .caption = "Ajout de pages", .controls = {
        {.id = kDAggiungiPaginaPagesBox, .kind = ControlKind::GroupBox, .text = "Pages", .cell = {0, 0}},
        {.kind = ControlKind::Static, .text = "Ajouter", .cell = {0, 0}, .box = kDAggiungiPaginaPagesBox},
        {.id = DInDAggiungiPagina::kCountField, .kind = ControlKind::Edit, .rect = {0, 0, kDAggiungiPaginaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 1}, .box = kDAggiungiPaginaPagesBox},
        {.id = DInDAggiungiPagina::kCountSpin, .kind = ControlKind::Spin, .cell = {0, 2}, .box = kDAggiungiPaginaPagesBox},
        {.kind = ControlKind::Static, .text = "pages", .cell = {0, 3}, .box = kDAggiungiPaginaPagesBox},
        {.id = DInDAggiungiPagina::kBefore, .kind = ControlKind::RadioButton, .text = "avant", .style = ui::kGroup, .cell = {1, 1, 1, 3}, .box = kDAggiungiPaginaPagesBox},
        {.id = DInDAggiungiPagina::kAfter, .kind = ControlKind::RadioButton, .text = "après", .cell = {2, 1, 1, 3}, .box = kDAggiungiPaginaPagesBox},
        {.kind = ControlKind::Static, .text = "page", .cell = {3, 0}, .box = kDAggiungiPaginaPagesBox},
        {.id = DInDAggiungiPagina::kPageField, .kind = ControlKind::Edit, .rect = {0, 0, kDAggiungiPaginaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {3, 1}, .box = kDAggiungiPaginaPagesBox},
        {.id = DInDAggiungiPagina::kPageSpin, .kind = ControlKind::Spin, .cell = {3, 2}, .box = kDAggiungiPaginaPagesBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

} // namespace

DAggiungiPagina::DAggiungiPagina(Document* document, QWidget* parent)
    : ui::Dialog(AddPagesTemplate(), parent), _document(document) {
    OnNotify(kCountField, ui::Notification::Changed,
             [this] { _count = int16_t(BoundItemInt(kCountField, 1, kMaxPages)); });
    // The page count is asked for again on each change instead of being stored. In a document of
    // 12 pages a typed 40 becomes 12.
    OnNotify(kPageField, ui::Notification::Changed,
             [this] { _page = int16_t(BoundItemInt(kPageField, 1, PageCount())); });
    // One handler serves both buttons: it asks which of the pair is checked, so it need not know
    // which one was clicked.
    for (int radio : {kBefore, kAfter})
        OnNotify(radio, ui::Notification::Clicked,
                 [this] { _after = CheckedRadioButton(kBefore, kAfter) != kBefore; });
}

bool DAggiungiPagina::OnInitDialog() {
    // Both arrows get the same wide range; the tighter limits, 30 pages to add and the document's
    // page count, are applied by the Changed handlers.
    for (int spin : {kCountSpin, kPageSpin})
        Item(spin).SetRange(1, kDAggiungiPaginaSpinMaximum);
    Item(kCountSpin).SetBuddy(Item(kCountField));
    Item(kPageSpin).SetBuddy(Item(kPageField));
    SetItemInt(kCountField, 1);
    SetItemInt(kPageField, 1);
    CheckItem(kBefore, true);
    _after = false;
    return true;
}

// Gives at least 1, even with no document or a count of 0, so that the range 1 .. PageCount()
// handed to BoundItemInt is never reversed.
int DAggiungiPagina::PageCount() const {
    return std::max<int>(1, _document ? _document->GetPageCount() : 1);
}
