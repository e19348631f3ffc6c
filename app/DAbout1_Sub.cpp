/*
 * Puts the page's two pictures into its items and hands Enter on to the dialog given at
 * construction.
 */
#include "app/DAbout1_Sub.h"

#include "app/CAboutDlg.h"
#include "platform/ui/ResourceImages.h"
#include "resources/ShellDialogTemplates.h"

DAbout1_Sub::DAbout1_Sub(CAboutDlg* about) : ui::Dialog(620), _about(about) {}

void DAbout1_Sub::OnOK() {
    _about->OnOK();
}

void DAbout1_Sub::ShowPictures() {
    Item(kIdAboutPictureTop).SetImage(ui::ResourceImages::Image(621));
    Item(kIdAboutPictureBottom).SetImage(ui::ResourceImages::Image(624));
}
