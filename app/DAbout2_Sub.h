#pragma once

#include "platform/ui/Dialog.h"

class CAboutDlg;

// The About box's second page ("Credits"); its picture comes from its template.
class DAbout2_Sub : public ui::Dialog {
    Q_OBJECT
public:
    explicit DAbout2_Sub(CAboutDlg* about);
    void OnOK() override;
    void ShowPictures() {}

private:
    CAboutDlg* _about;
};
