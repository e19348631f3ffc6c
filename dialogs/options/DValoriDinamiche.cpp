/*
 * Shows twelve velocities in two columns and keeps the edited numbers in _velocities, from where
 * the caller takes them; the dialog itself writes nothing to the document. The constructor loads
 * the array from the document's record and then installs handlers that store each changed number
 * within its bounds. OnInitDialog fills the fields from the array. One mark index, 0 to 11, links
 * the labels, positions, control ids and velocities, so these tables must keep the same order.
 */
#include "dialogs/options/DValoriDinamiche.h"

#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

namespace {

using ui::ControlKind;
using DInDValoriDinamiche = DValoriDinamiche;

constexpr int kDynamicsBox = 2001;
constexpr int kVelocityWidth = 28;
// The label of each mark, in kind order.
constexpr const char* kMarkNames[DInDValoriDinamiche::kMarks] = {"pppp", "ppp", "pp", "p",   "mp",   "sf",
                                                                 "mf",   "f",   "ff", "fff", "ffff", "rf"};
// Where each mark stands: its column (0 left, 1 right) and row.
constexpr int kMarkColumn[DInDValoriDinamiche::kMarks] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
// Read together with the column table: mark 5, "sf", ends the left column in row 5, and mark 6,
// "mf", starts the right column in row 0.
constexpr int kMarkRow[DInDValoriDinamiche::kMarks] = {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5};

ui::DialogTemplate DynamicsTemplate() {
    ui::DialogTemplate t{
        .id = DInDValoriDinamiche::kTemplate, .caption = "Configuration des dynamiques", .laidOut = true};
    t.controls.push_back({.id = kDynamicsBox,
                          .kind = ControlKind::GroupBox,
                          .text = "Valeurs des dynamiques",
                          .cell = {0, 0}});
    for (int mark = 0; mark < DInDValoriDinamiche::kMarks; ++mark) {
        // A mark takes two grid columns, one for the label and one for the field. "mf", in column
        // 1, has its label in cell {0, 2} and its field in {0, 3}.
        const int column = kMarkColumn[mark] * 2;
        t.controls.push_back({.kind = ControlKind::Static,
                              .text = kMarkNames[mark],
                              .cell = {kMarkRow[mark], column},
                              .box = kDynamicsBox});
        t.controls.push_back({.id = DInDValoriDinamiche::kFields[size_t(mark)],
                              .kind = ControlKind::Edit,
                              .rect = {0, 0, kVelocityWidth, 0},
                              .style = ui::kDigitsOnly,
                              .cell = {kMarkRow[mark], column + 1},
                              .box = kDynamicsBox});
    }
    t.controls.push_back({.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"});
    t.controls.push_back({.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"});
    return t;
}

} // namespace

DValoriDinamiche::DValoriDinamiche(Document* document, QWidget* parent)
    : ui::Dialog(DynamicsTemplate(), parent) {
    // The record numbers its entries from 1, so mark 0 reads entry 1. Without a record the
    // velocities stay at 0.
    if (const auto* record = DocumentPreferencesRel::Get<AuxNotePref>(document))
        for (int mark = 0; mark < kMarks; ++mark)
            _velocities[size_t(mark)] = record->GetVelocityEntry(mark + 1);
    for (int mark = 0; mark < kMarks; ++mark) {
        SetNumberField(kFields[size_t(mark)], kLowestVelocity, kHighestVelocity, kMarkNames[mark]);
        // The mark is captured by value, because the handler runs long after the loop variable is
        // gone.
        OnNotify(kFields[size_t(mark)], ui::Notification::Changed, [this, mark] {
            _velocities[size_t(mark)] =
                int16_t(BoundItemInt(kFields[size_t(mark)], kLowestVelocity, kHighestVelocity));
        });
    }
}

// The fields are filled from a local copy, so a handler that writes to _velocities in the meantime
// cannot alter the numbers still to be shown.
bool DValoriDinamiche::OnInitDialog() {
    // A stored velocity out of range is shown and kept while its field is not changed.
    const std::array<int16_t, kMarks> stored = _velocities;
    for (int mark = 0; mark < kMarks; ++mark)
        SetItemInt(kFields[size_t(mark)], stored[size_t(mark)]);
    return true;
}
