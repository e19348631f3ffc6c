/*
 * Lists the staves of the score and keeps the ones the user selects for a part. OnInitDialog fills
 * the list and _listed side by side, and OnOK uses the selected line numbers to pick the matching
 * groups into _chosen.
 */
#include "dialogs/commands/DEstrai.h"

#include "dialogs/commands/StaffListLines.h"
#include "platform/ui/UserMessage.h"
#include "resources/StringIds.h"

namespace {

using ui::ControlKind;
using DInDEstrai = DEstrai;

constexpr int kSelectionBox = 2001;
constexpr int kDEstraiListWidth = 140;
constexpr int kDEstraiListHeight = 120;

ui::DialogTemplate ExtractionTemplate() {
    // clang-format off
    return {.id = DInDEstrai::kTemplate, .caption = "Extraction de parties", .controls = {
        {.id = kSelectionBox, .kind = ControlKind::GroupBox, .text = "Sélection", .cell = {0, 0}},
        {.kind = ControlKind::Static, .text = "Portées", .cell = {0, 0}, .box = kSelectionBox},
        {.id = DInDEstrai::kStaffList, .kind = ControlKind::ListBox, .rect = {0, 0, kDEstraiListWidth, kDEstraiListHeight}, .style = ui::kExtendedSelect, .cell = {1, 0}, .box = kSelectionBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

} // namespace

DEstrai::DEstrai(Document* document, QWidget* parent)
    : ui::Dialog(ExtractionTemplate(), parent), _document(document) {}

// Line n of the list stands for _listed[n], so both must keep the same order; sorting only the
// list would select the wrong staves.
bool DEstrai::OnInitDialog() {
    _listed = ListedStaffGroups(_document);
    ui::DialogControl list = Item(kStaffList);
    for (AllStaff* group : _listed)
        list.AddString(StaffLineText(group));
    return true;
}

void DEstrai::OnOK() {
    // Emptied first, so that a second OK after a refusal does not add to an earlier result.
    _chosen.clear();
    for (int line : Item(kStaffList).SelectedItems())
        if (line >= 0 && line < int(_listed.size())) _chosen.push_back(_listed[size_t(line)]);
    // Returning before the base class's OnOK is what keeps the dialog open.
    if (_chosen.empty()) {
        ui::UserMessage::ShowString(kStrSelectStaves);
        return;
    }
    ui::Dialog::OnOK();
}
