#include "dialogs/commands/DGruppiIrregolari.h"

#include "model/structure/preferences/IrregPref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

#include <algorithm>
#include <utility>

namespace {

using ui::ControlKind;
using D = DGruppiIrregolari;

constexpr int kFieldWidth = 28;

ui::DialogTemplate TupletsTemplate() {
    // clang-format off
    return ui::DialogTemplate{.id = D::kTemplate, .caption = "Tuplets", .controls = {
        {.kind = ControlKind::Static, .text = "Régler le tuplet", .cell = {0, 0}},
        {.id = D::kFirstField, .kind = ControlKind::Edit, .rect = {0, 0, kFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 1}},
        {.id = D::kFirstSpin, .kind = ControlKind::Spin, .cell = {0, 2}},
        {.id = D::kSecondField, .kind = ControlKind::Edit, .rect = {0, 0, kFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 3}},
        {.id = D::kSecondSpin, .kind = ControlKind::Spin, .cell = {0, 4}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

// A number of the record within the fields' bounds (a damaged record may hold any).
int32_t Bounded(int16_t number) {
    return std::clamp<int32_t>(number, D::kLowest, D::kHighest);
}

} // namespace

DGruppiIrregolari::DGruppiIrregolari(Document* document, QWidget* parent)
    : ui::Dialog(TupletsTemplate(), parent) {
    if (auto* record = document ? DocumentPreferencesRel::Get<IrregPref>(document) : nullptr) {
        _first = Bounded(record->GetRatioNotes());
        _second = Bounded(record->GetRatioTime());
    }
    OnNotify(kFirstField, ui::Notification::Changed,
             [this] { _first = BoundItemInt(kFirstField, kLowest, kHighest); });
    OnNotify(kSecondField, ui::Notification::Changed,
             [this] { _second = BoundItemInt(kSecondField, kLowest, kHighest); });
}

bool DGruppiIrregolari::OnInitDialog() {
    for (auto [spin, field] : {std::pair{kFirstSpin, kFirstField}, std::pair{kSecondSpin, kSecondField}}) {
        ui::DialogControl arrows = Item(spin);
        arrows.SetRange(kLowest, kSpinHighest);
        arrows.SetBuddy(Item(field));
    }
    const int32_t first = _first, second = _second;
    SetItemInt(kFirstField, first);
    SetItemInt(kSecondField, second);
    return true;
}
