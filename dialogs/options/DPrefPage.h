#pragma once

#include "platform/ui/Dialog.h"

class DPreferenze;

// A tab page of "Préférences": its check boxes and numeric fields, filled
// from the dialog's copy of the preferences when the page is made. A check
// box sets its flag when clicked; a field stores its number as it is typed
// and is a number field of its range (ui::Dialog::SetNumberField): a number
// out of it is refused, with a beep and the bounds, when the focus leaves the
// field and when the dialog is confirmed. Enter and Escape on the page act on
// the whole dialog.
class DPrefPage : public ui::Dialog {
    Q_OBJECT
public:
    DPrefPage(DPreferenze* dialog, int page, int templateId);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    int PageIndex() const { return _page; }

private:
    DPreferenze* _dialog;
    int _page;
};
