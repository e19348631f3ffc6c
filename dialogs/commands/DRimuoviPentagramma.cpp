/*
 * Lets the user move staves from a list into a removal queue while at least one staff stays.
 * _listed mirrors the list box line by line, _queued collects what was moved, and _remaining holds
 * how many staves would be left. QueueSelected changes all three together; the score itself is not
 * altered here, and Cancel empties the queue.
 */
#include "dialogs/commands/DRimuoviPentagramma.h"

#include "dialogs/commands/StaffDialogPictures.h"
#include "dialogs/commands/StaffListLines.h"
#include "edit/structure/StaffGroups.h"
#include "platform/ui/UserMessage.h"
#include "resources/StringIds.h"

#include <QGridLayout>
#include <QLayout>

#include <algorithm>

namespace {

using ui::ControlKind;
using DInDRimuoviPentagramma = DRimuoviPentagramma;

constexpr int kRemovalBox = 2001;
constexpr int kWarningIcon = 2002;
constexpr int kDRimuoviPentagrammaWarningText = 2003;
constexpr int kDRimuoviPentagrammaListWidth = 120;
constexpr int kDRimuoviPentagrammaListHeight = 110;
// The refusal to remove every staff.

ui::DialogTemplate RemoveStavesTemplate() {
    // clang-format off
    return {.id = DInDRimuoviPentagramma::kTemplate, .caption = "Suppression de portées", .controls = {
        {.id = kWarningIcon, .kind = ControlKind::Picture, .image = kPictureWarning, .cell = {0, 0, 1, 2}},
        {.id = kDRimuoviPentagrammaWarningText, .kind = ControlKind::Static, .text = "Attention ! Toutes les données des portées supprimées seront effacées!", .cell = {1, 0, 1, 2}},
        {.kind = ControlKind::Static, .text = "Portées", .cell = {2, 0}},
        {.id = DInDRimuoviPentagramma::kStaffList, .kind = ControlKind::ListBox, .rect = {0, 0, kDRimuoviPentagrammaListWidth, kDRimuoviPentagrammaListHeight}, .style = ui::kExtendedSelect, .cell = {3, 0}},
        {.id = kRemovalBox, .kind = ControlKind::GroupBox, .text = "Suppression", .cell = {3, 1}},
        {.id = DInDRimuoviPentagramma::kRemove, .kind = ControlKind::Button, .image = kPictureStaffSimple, .cell = {0, 0}, .box = kRemovalBox},
        {.kind = ControlKind::Static, .text = "supprimer la portée", .cell = {1, 0}, .box = kRemovalBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

} // namespace

// The comma expression registers the pictures before the template that names them is built, and
// both happen before the base class receives it. The constructor body would be too late for that.
DRimuoviPentagramma::DRimuoviPentagramma(Document* document, QWidget* parent)
    : ui::Dialog((RegisterStaffDialogPictures(), RegisterWarningPicture(), RemoveStavesTemplate()), parent),
      _document(document), _remaining(document ? StaffCount(document) : 0) {
    OnNotify(kRemove, ui::Notification::Clicked, [this] { QueueSelected(); });
}

bool DRimuoviPentagramma::OnInitDialog() {
    ShowPictureWhole(Item(kRemove));
    // The warning stands centred above the list.
    if (auto* body = qobject_cast<QGridLayout*>(layout()->itemAt(0)->layout()))
        for (int id : {kWarningIcon, kDRimuoviPentagrammaWarningText})
            body->setAlignment(Item(id).Widget(), Qt::AlignHCenter | Qt::AlignVCenter);
    // The button and its label stand at the top of their box.
    if (auto* box = qobject_cast<QGridLayout*>(Item(kRemovalBox).Widget()->layout()))
        box->setRowStretch(box->rowCount(), 1);
    // Line n of the list box stands for _listed[n]; QueueSelected relies on this when it turns
    // selected lines into staves.
    _listed = ListedStaffGroups(_document);
    ui::DialogControl list = Item(kStaffList);
    for (AllStaff* group : _listed)
        list.AddString(StaffLineText(group));
    return true;
}

void DRimuoviPentagramma::OnCancel() {
    _queued.clear();
    _listed.clear();
    ui::Dialog::OnCancel();
}

// Moves the selected staves to the queue, or refuses with a message. With 4 staves left, selecting
// 3 passes and leaves 1; selecting that last one fails the test, since 1 is not less than 1.
void DRimuoviPentagramma::QueueSelected() {
    ui::DialogControl list = Item(kStaffList);
    const std::vector<int> selected = list.SelectedItems();
    const int count = int(selected.size());
    if (count < _remaining) {
        std::vector<AllStaff*> moving;
        for (int line : selected)
            if (line >= 0 && line < int(_listed.size())) moving.push_back(_listed[size_t(line)]);
        for (AllStaff* group : moving) {
            // Inserting at the front reverses the order: moving B and C together leaves C, B in
            // the queue.
            _queued.insert(_queued.begin(), group);
            _listed.erase(std::find(_listed.begin(), _listed.end(), group));
        }
        {
            // The guard has its own block so that it covers just the refilling of the list.
            ui::Dialog::ProgramChange change(this);
            list.ResetContent();
            for (AllStaff* group : _listed)
                list.AddString(StaffLineText(group));
        }
        _remaining -= count;
    } else {
        ui::UserMessage::ShowString(kStrCannotRemoveEveryStaff);
    }
    Item(ui::kIdOk).SetFocus();
}
