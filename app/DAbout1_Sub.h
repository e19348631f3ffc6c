#pragma once

#include "platform/ui/Dialog.h"

class CAboutDlg;

// The About box's first page ("Zuna"): the product picture and the edition.
class DAbout1_Sub : public ui::Dialog {
    Q_OBJECT
public:
    explicit DAbout1_Sub(CAboutDlg* about);
    // Enter on the page closes the whole box.
    void OnOK() override;
    void ShowPictures();

private:
    CAboutDlg* _about;
};
