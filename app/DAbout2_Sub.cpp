/*
 * Hands Enter on to the dialog given at construction, which is held by a plain pointer.
 */
#include "app/DAbout2_Sub.h"

#include "app/CAboutDlg.h"

DAbout2_Sub::DAbout2_Sub(CAboutDlg* about) : ui::Dialog(619), _about(about) {}

void DAbout2_Sub::OnOK() {
    _about->OnOK();
}
