/*
 * Asks for the two numbers of a tuplet ratio. The constructor takes them from the document's
 * preferences, brought within bounds, and OnInitDialog shows them and ties each pair of arrows to
 * its field. Each edit passes through BoundItemInt into _first or _second, which therefore hold
 * the current ratio while the dialog is open.
 */
#include "dialogs/commands/DGruppiIrregolari.h"

#include "model/structure/preferences/IrregPref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

#include <algorithm>
#include <utility>

namespace {

using ui::ControlKind;
using DInDGruppiIrregolari = DGruppiIrregolari;

constexpr int kDGruppiIrregolariFieldWidth = 28;

ui::DialogTemplate TupletsTemplate() {
    // clang-format off
    return ui::DialogTemplate{.id = DInDGruppiIrregolari::kTemplate, .caption = "Tuplets", .controls = {
        {.kind = ControlKind::Static, .text = "Régler le tuplet", .cell = {0, 0}},
        {.id = DInDGruppiIrregolari::kFirstField, .kind = ControlKind::Edit, .rect = {0, 0, kDGruppiIrregolariFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 1}},
        {.id = DInDGruppiIrregolari::kFirstSpin, .kind = ControlKind::Spin, .cell = {0, 2}},
        {.id = DInDGruppiIrregolari::kSecondField, .kind = ControlKind::Edit, .rect = {0, 0, kDGruppiIrregolariFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 3}},
        {.id = DInDGruppiIrregolari::kSecondSpin, .kind = ControlKind::Spin, .cell = {0, 4}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

// A number of the record within the fields' bounds (a damaged record may hold any).
int32_t BoundedInDGruppiIrregolari(int16_t number) {
    // A stored 0 becomes 1 and a stored 250 becomes 99; numbers already from 1 to 99 pass
    // unchanged.
    return std::clamp<int32_t>(number, DInDGruppiIrregolari::kLowest, DInDGruppiIrregolari::kHighest);
}

} // namespace

DGruppiIrregolari::DGruppiIrregolari(Document* document, QWidget* parent)
    : ui::Dialog(TupletsTemplate(), parent) {
    // The document may be null. Without a document or a record the members keep their defaults, 3
    // in the time of 2.
    if (auto* record = document ? DocumentPreferencesRel::Get<IrregPref>(document) : nullptr) {
        _first = BoundedInDGruppiIrregolari(record->GetRatioNotes());
        _second = BoundedInDGruppiIrregolari(record->GetRatioTime());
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
        // The arrows work on the field paired with them in the loop's list, so a spin and its
        // field have to stay side by side there.
        arrows.SetBuddy(Item(field));
    }
    // Both numbers are copied before either field is written, because the fields' handlers assign
    // to these members.
    const int32_t first = _first, second = _second;
    SetItemInt(kFirstField, first);
    SetItemInt(kSecondField, second);
    return true;
}
