/*
 * Runs the owner's initialiser, if one was set, when the page initialises, and hands OK and Cancel
 * to the owner.
 */
#include "dialogs/options/OptionTabPage.h"

OptionTabPage::OptionTabPage(ui::Dialog& owner, const ui::DialogTemplate& pageTemplate)
    : ui::Dialog(pageTemplate, nullptr), _owner(owner) {}

bool OptionTabPage::OnInitDialog() {
    if (_initialise) _initialise();
    return true;
}

void OptionTabPage::OnOK() {
    _owner.OnOK();
}

void OptionTabPage::OnCancel() {
    _owner.OnCancel();
}
