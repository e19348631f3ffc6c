/*
 * Runs the dialog that picks the kind of grace note, the neighbour it borrows time from and two
 * duration percentages. The constructor copies the document's GracePref record into four members
 * and registers the handlers; OnInitDialog then shows those members in the controls. After that
 * each handler reads its control back into its member, so the members follow the choices made
 * while the dialog is open.
 */
#include "dialogs/options/DAcciaccature.h"

#include "model/structure/preferences/GracePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

namespace {

using ui::ControlKind;
using DInDAcciaccature = DAcciaccature;

constexpr int kPercentWidth = 28;

// ui::kGroup on kSmallNotes and on kPrevious starts a separate radio group at each, so choosing a
// kind does not uncheck the side.
ui::DialogTemplate GraceNotesTemplate() {
    // clang-format off
    return {.id = DInDAcciaccature::kTemplate, .caption = "Petites notes - Appogiatures", .controls = {
        {.id = DInDAcciaccature::kSmallNotes, .kind = ControlKind::RadioButton, .text = "Petites notes", .style = ui::kGroup, .cell = {0, 0}},
        {.id = DInDAcciaccature::kAppoggiaturas, .kind = ControlKind::RadioButton, .text = "Appogiatures", .cell = {0, 1}},
        {.kind = ControlKind::Static, .text = "Emprunter la durée de la note:", .cell = {1, 0, 1, 3}},
        {.id = DInDAcciaccature::kPrevious, .kind = ControlKind::RadioButton, .text = "précédente", .style = ui::kGroup, .cell = {2, 0}},
        {.id = DInDAcciaccature::kNext, .kind = ControlKind::RadioButton, .text = "suivante", .cell = {2, 1}},
        {.kind = ControlKind::Static, .text = "Durée de la petite note en %", .cell = {3, 0}},
        {.id = DInDAcciaccature::kGracePercentField, .kind = ControlKind::Edit, .rect = {0, 0, kPercentWidth, 0}, .style = ui::kDigitsOnly, .cell = {3, 1}},
        {.id = DInDAcciaccature::kGracePercentSpin, .kind = ControlKind::Spin, .cell = {3, 2}},
        {.kind = ControlKind::Static, .text = "Durée de la note coupée en %", .cell = {4, 0}},
        {.id = DInDAcciaccature::kCutPercentField, .kind = ControlKind::Edit, .rect = {0, 0, kPercentWidth, 0}, .style = ui::kDigitsOnly, .cell = {4, 1}},
        {.id = DInDAcciaccature::kCutPercentSpin, .kind = ControlKind::Spin, .cell = {4, 2}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

} // namespace

DAcciaccature::DAcciaccature(Document* document, QWidget* parent) : ui::Dialog(GraceNotesTemplate(), parent) {
    // Without a record the members keep their initial values: small notes, borrowing from the next
    // note, 80 % and 50 %.
    if (const auto* grace = DocumentPreferencesRel::Get<GracePref>(document)) {
        _kind = grace->GetKind();
        _borrowFrom = grace->GetBorrowFrom();
        _gracePercent = grace->GetGraceDurationPercent();
        _cutPercent = grace->GetCutNoteDurationPercent();
    }
    OnNotify(kGracePercentField, ui::Notification::Changed,
             [this] { _gracePercent = BoundItemInt(kGracePercentField, kPercentLowest, kPercentHighest); });
    OnNotify(kCutPercentField, ui::Notification::Changed,
             [this] { _cutPercent = BoundItemInt(kCutPercentField, kPercentLowest, kPercentHighest); });
    // Each choice is set by its own buttons: a click on one leaves the other
    // as stored, even a value none of its buttons shows.
    for (int button : {kSmallNotes, kAppoggiaturas})
        OnNotify(button, ui::Notification::Clicked,
                 [this] { _kind = IsItemChecked(kSmallNotes) ? kKindSmallNotes : kKindAppoggiaturas; });
    // Either click changes the pair, so both buttons share one handler; testing kPrevious alone is
    // enough, as a click leaves one of the two checked.
    for (int button : {kPrevious, kNext})
        OnNotify(button, ui::Notification::Clicked,
                 [this] { _borrowFrom = IsItemChecked(kPrevious) ? kBorrowPrevious : kBorrowNext; });
}

bool DAcciaccature::OnInitDialog() {
    for (auto [spin, field] :
         {std::pair{kGracePercentSpin, kGracePercentField}, {kCutPercentSpin, kCutPercentField}}) {
        // The guard lasts for one loop pass and is gone before the fields are filled below, so the
        // checks on those values still run.
        ui::Dialog::ProgramChange change(this);
        Item(spin).SetRange(kPercentLowest, kPercentHighest);
        Item(spin).SetBuddy(Item(field));
    }
    // The record's percentages are shown as they are; a stored one out of
    // range is brought back by the field's check, with a beep.
    const int32_t grace = _gracePercent;
    // Both values are copied before either field is written, because a write can run the Changed
    // handlers, which assign these same members.
    const int32_t cut = _cutPercent;
    SetItemInt(kGracePercentField, grace);
    SetItemInt(kCutPercentField, cut);
    // Each button is compared on its own, with no fallback: a _kind of 5 is neither 20 nor 21, so
    // both stay unchecked.
    CheckItem(kSmallNotes, _kind == kKindSmallNotes);
    CheckItem(kAppoggiaturas, _kind == kKindAppoggiaturas);
    CheckItem(kPrevious, _borrowFrom == kBorrowPrevious);
    CheckItem(kNext, _borrowFrom == kBorrowNext);
    return true;
}
