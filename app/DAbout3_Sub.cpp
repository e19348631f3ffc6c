/*
 * Checks that the page has its picture item, fills it when ShowPictures is called and hands Enter
 * on to the dialog given at construction.
 */
#include "app/DAbout3_Sub.h"

#include "app/CAboutDlg.h"
#include "platform/AssertFailed.h"
#include "platform/ui/ResourceImages.h"
#include "resources/ShellDialogTemplates.h"

DAbout3_Sub::DAbout3_Sub(CAboutDlg* about) : ui::Dialog(618), _about(about) {}

bool DAbout3_Sub::OnInitDialog() {
    Check(HasItem(kIdAboutPictureTop), "bitmapAbout", "DAbout3_Sub", 22);
    return true;
}

void DAbout3_Sub::OnOK() {
    _about->OnOK();
}

void DAbout3_Sub::ShowPictures() {
    Item(kIdAboutPictureTop).SetImage(ui::ResourceImages::Image(623));
}
