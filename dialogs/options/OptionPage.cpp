/*
 * Hands OK and Cancel on a page to the owner, so the owner's checks decide whether the dialog
 * ends.
 */
#include "dialogs/options/OptionPage.h"

OptionPage::OptionPage(ui::Dialog& owner, const ui::DialogTemplate& pageTemplate)
    : ui::Dialog(pageTemplate, nullptr), _owner(owner) {}

bool OptionPage::OnInitDialog() {
    if (_initialise) _initialise();
    return true;
}

void OptionPage::OnOK() {
    _owner.OnOK();
}

void OptionPage::OnCancel() {
    _owner.OnCancel();
}
