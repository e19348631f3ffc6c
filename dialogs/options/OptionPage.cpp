#include "dialogs/options/OptionPage.h"

#include "dialogs/options/OptionDialog.h"

OptionPage::OptionPage(OptionDialog* owner, const ui::DialogTemplate& pageTemplate)
    : ui::Dialog(pageTemplate, nullptr), _owner(owner) {}

void OptionPage::OnOK() {
    _owner->OnOK();
}

void OptionPage::OnCancel() {
    _owner->OnCancel();
}
