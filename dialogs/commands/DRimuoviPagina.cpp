/*
 * Asks for a range of pages and shows how many it covers. Every change of either number field goes
 * through Check, which bounds the number by the document's page count, refreshes the count and
 * returns the page for the handler to store. The dialog keeps only the three numbers and leaves
 * the document's pages alone.
 */
#include "dialogs/commands/DRimuoviPagina.h"

#include "dialogs/commands/ScoreDialogPictures.h"
#include "model/structure/document/Document.h"

#include <QLabel>
#include <algorithm>

#include <cstdlib>
#include <utility>

namespace {

using ui::ControlKind;
using DInDRimuoviPagina = DRimuoviPagina;

constexpr int kDRimuoviPaginaPagesBox = 2001;
constexpr int kDRimuoviPaginaFieldWidth = 28;
constexpr int kDRimuoviPaginaWarningText = 2002;
constexpr int kDRimuoviPaginaSpinMaximum = 100;

// Cells of controls that name a box are counted inside that box, so the rows start again at 0
// within the group.
ui::DialogTemplate RemovePagesTemplate() {
    RegisterWarningPicture(); // the template's picture shows it
    // clang-format off
    return {.id = DInDRimuoviPagina::kTemplate, .caption = "Suppression de pages", .controls = {
        {.kind = ControlKind::Picture, .image = kPictureWarning, .cell = {0, 0}},
        {.id = kDRimuoviPaginaWarningText, .kind = ControlKind::Static, .text = "Attention ! Toutes les données des pages supprimées seront effacées!", .cell = {1, 0}},
        {.id = kDRimuoviPaginaPagesBox, .kind = ControlKind::GroupBox, .text = "Pages", .cell = {2, 0}},
        {.kind = ControlKind::Static, .text = "Suppression de la page", .cell = {0, 0}, .box = kDRimuoviPaginaPagesBox},
        {.id = DInDRimuoviPagina::kFromField, .kind = ControlKind::Edit, .rect = {0, 0, kDRimuoviPaginaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 1}, .box = kDRimuoviPaginaPagesBox},
        {.id = DInDRimuoviPagina::kFromSpin, .kind = ControlKind::Spin, .cell = {0, 2}, .box = kDRimuoviPaginaPagesBox},
        {.kind = ControlKind::Static, .text = "à la page", .cell = {1, 0}, .box = kDRimuoviPaginaPagesBox},
        {.id = DInDRimuoviPagina::kToField, .kind = ControlKind::Edit, .rect = {0, 0, kDRimuoviPaginaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {1, 1}, .box = kDRimuoviPaginaPagesBox},
        {.id = DInDRimuoviPagina::kToSpin, .kind = ControlKind::Spin, .cell = {1, 2}, .box = kDRimuoviPaginaPagesBox},
        {.kind = ControlKind::Static, .text = "Nb. total de pages supprimées", .cell = {2, 0}, .box = kDRimuoviPaginaPagesBox},
        {.id = DInDRimuoviPagina::kCountField, .kind = ControlKind::Edit, .rect = {0, 0, kDRimuoviPaginaFieldWidth, 0}, .style = ui::kReadOnly, .cell = {2, 1}, .box = kDRimuoviPaginaPagesBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

} // namespace

DRimuoviPagina::DRimuoviPagina(Document* document, QWidget* parent)
    : ui::Dialog(RemovePagesTemplate(), parent), _document(document) {
    if (auto* warning = qobject_cast<QLabel*>(Item(kDRimuoviPaginaWarningText).Widget()))
        warning->setAlignment(Qt::AlignCenter);
    // The field is assigned only after Check returns, so during the call _from still holds the
    // previous page; the same goes for _to below.
    OnNotify(kFromField, ui::Notification::Changed, [this] { _from = Check(kFromField); });
    OnNotify(kToField, ui::Notification::Changed, [this] { _to = Check(kToField); });
}

bool DRimuoviPagina::OnInitDialog() {
    for (auto [spin, field] : {std::pair{kFromSpin, kFromField}, std::pair{kToSpin, kToField}}) {
        // The arrows get a fixed range that does not follow the document; the limit set by the
        // page count comes from Check.
        Item(spin).SetRange(1, kDRimuoviPaginaSpinMaximum);
        Item(spin).SetBuddy(Item(field));
    }
    SetItemInt(kFromField, 1);
    SetItemInt(kToField, 1);
    return true;
}

// Returns the bounded page of the given field and updates the count on the way. With both pages at
// 1 in a ten-page document, entering 4 in the first field gives from = 4 and to = 1, so the count
// is 3 + 1 = 4. Taking _from instead of the new page would show the count of the previous range.
int16_t DRimuoviPagina::Check(int field) {
    const auto page = int16_t(BoundItemInt(field, 1, PageCount()));
    // The count follows every change of either field; the other field's page
    // is the one it holds now.
    const int16_t from = field == kFromField ? page : _from;
    const int16_t to = field == kToField ? page : _to;
    _count = int16_t(std::abs(to - from) + 1);
    SetItemInt(kCountField, _count);
    return page;
}

// Without a document, or with one that reports no pages, the result is 1, so the upper bound used
// in Check is never below its lower bound of 1. The document is asked at each call and no page
// count is kept.
int DRimuoviPagina::PageCount() const {
    return std::max<int>(1, _document ? _document->GetPageCount() : 1);
}
