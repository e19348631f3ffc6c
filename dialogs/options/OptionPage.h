#pragma once

#include "platform/ui/Dialog.h"

class OptionDialog;

// A tab page of an option dialog: its controls, handled by the dialog that
// owns it. Enter and Escape on the page act on the whole dialog.
class OptionPage : public ui::Dialog {
    Q_OBJECT
public:
    OptionPage(OptionDialog* owner, const ui::DialogTemplate& pageTemplate);

    void OnOK() override;
    void OnCancel() override;

private:
    OptionDialog* _owner;
};
