/*
 * Runs the count and the choice of all or a range for a dialog that owns the controls. The
 * constructor only attaches handlers; Initialise fills the controls.
 */
#include "dialogs/commands/LayoutCountFields.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/UserMessage.h"

LayoutCountFields::LayoutCountFields(ui::Dialog& dialog, int question, int16_t mode)
    : _dialog(dialog), _question(question), _mode(mode) {
    dialog.OnNotify(kCountField, ui::Notification::Changed, [this] { CheckCount(); });
    dialog.OnNotify(kAll, ui::Notification::Clicked, [this] { _mode = kModeAll; });
    dialog.OnNotify(kRange, ui::Notification::Clicked, [this] { _mode = kModeRange; });
    // A radio button's click only stores the mode, but focus in a field must also move the check
    // mark, hence ChooseMode.
    for (int field : {kFromField, kToField})
        dialog.OnNotify(field, ui::Notification::FocusGained, [this] { ChooseMode(kModeRange); });
}

void LayoutCountFields::Initialise() {
    ui::DialogControl arrows = _dialog.Item(kCountSpin);
    arrows.SetRange(kMinCount, kMaxCount);
    arrows.SetBuddy(_dialog.Item(kCountField));
    _dialog.SetItemInt(kCountField, kMinCount);
    ChooseMode(_mode);
}

void LayoutCountFields::CheckCount() {
    // Out of bounds the field takes the bound, and writing it reports the
    // change again: that run takes the bound.
    const int typed = _dialog.Item(kCountField).LeadingInt();
    const int count = _dialog.BoundItemInt(kCountField, kMinCount, kMaxCount);
    // Typing 250 writes 100, and the nested run asks the question; without this return it would be
    // asked twice.
    if (count != typed) return;
    _count = int16_t(count);
    if (count <= kPlainCount) return;
    if (ui::UserMessage::ShowString(_question, ui::MessageButtons::OkCancel) == ui::MessageResult::Ok) return;
    // Writing 15 runs CheckCount again, which stops at the test for plain counts and asks nothing.
    _count = kPlainCount;
    _dialog.SetItemInt(kCountField, kPlainCount);
}

void LayoutCountFields::ChooseMode(int16_t mode) {
    _dialog.CheckItem(kAll, mode == kModeAll);
    _dialog.CheckItem(kRange, mode != kModeAll);
    _mode = mode;
}
