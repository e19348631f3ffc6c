/*
 * Generates a preferences page from the table DPreferenze::Fields(): the same entries give the
 * controls, their handlers and their first values. A field's index in the whole table, not its
 * position on the page, is the key for Value and SetValue, so the values live in the dialog and
 * the page holds none.
 */
#include "dialogs/options/DPrefPage.h"

#include "dialogs/options/DPreferenze.h"

namespace {

using ui::ControlKind;

constexpr int kDPrefPageFieldWidth = 40;

ui::DialogTemplate PageTemplateInDPrefPage(int page, int templateId) {
    ui::DialogTemplate t{.id = templateId, .child = true, .laidOut = true};
    int row = 0;
    for (const DPreferenze::Field& field : DPreferenze::Fields()) {
        if (field.page != page) continue;
        if (field.flag) {
            t.controls.push_back({.id = field.id,
                                  .kind = ControlKind::CheckBox,
                                  .text = field.label,
                                  .cell = {row++, 0, 1, 2}});
            continue;
        }
        // Label and field share a row, so the row advances only with the field.
        t.controls.push_back({.kind = ControlKind::Static, .text = field.label, .cell = {row, 0}});
        t.controls.push_back({.id = field.id,
                              .kind = ControlKind::Edit,
                              .rect = {0, 0, kDPrefPageFieldWidth, 0},
                              .style = ui::kDigitsOnly,
                              .cell = {row++, 1}});
    }
    return t;
}

// The longest text a numeric field is read from.
constexpr int kDPrefPageNumberLength = 19;

} // namespace

DPrefPage::DPrefPage(DPreferenze* dialog, int page, int templateId)
    : ui::Dialog(PageTemplateInDPrefPage(page, templateId), nullptr), _dialog(dialog), _page(page) {
    const auto& fields = DPreferenze::Fields();
    for (int index = 0; index < DPreferenze::kFields; ++index) {
        const DPreferenze::Field& field = fields[size_t(index)];
        if (field.page != page) continue;
        if (field.flag) {
            // The handlers outlive this loop, so they capture the index and id by value. They also
            // use _dialog, which must still exist whenever they run.
            OnNotify(field.id, ui::Notification::Clicked,
                     [this, index, id = field.id] { _dialog->SetValue(index, IsItemChecked(id) ? 1 : 0); });
            continue;
        }
        SetNumberField(field.id, field.lower, field.upper, QString::fromUtf8(field.label));
        OnNotify(field.id, ui::Notification::Changed, [this, index, id = field.id] {
            // Runs at each change of the text: typing 120 stores 1, then 12, then 120. The
            // dialog's copy can therefore hold a number below the field's lower bound for a while.
            _dialog->SetValue(index,
                              ui::DialogControl::LeadingInt(ItemText(id).left(kDPrefPageNumberLength)));
        });
    }
}

bool DPrefPage::OnInitDialog() {
    const auto& fields = DPreferenze::Fields();
    for (int index = 0; index < DPreferenze::kFields; ++index) {
        const DPreferenze::Field& field = fields[size_t(index)];
        if (field.page != _page) continue;
        const int32_t value = _dialog->Value(index);
        // Only 1 ticks the box; another stored value shows it clear.
        if (field.flag)
            CheckItem(field.id, value == 1);
        else
            SetItemInt(field.id, value);
    }
    return true;
}

// Passes the confirmation to the whole dialog and leaves out the base class's OnOK, which would
// act on this page alone.
void DPrefPage::OnOK() {
    _dialog->OnOK();
}

void DPrefPage::OnCancel() {
    _dialog->OnCancel();
}
