#pragma once

#include "platform/ui/Dialog.h"

class CAboutDlg;

// The About box's third page: the rights notices.
class DAbout3_Sub : public ui::Dialog {
    Q_OBJECT
public:
    explicit DAbout3_Sub(CAboutDlg* about);
    // A page template without its picture control is a fault of the resources.
    bool OnInitDialog() override;
    void OnOK() override;
    void ShowPictures();

private:
    CAboutDlg* _about;
};
