#pragma once

#include "app/DAbout1_Sub.h"
#include "app/DAbout2_Sub.h"
#include "app/DAbout3_Sub.h"

#include "platform/ui/Dialog.h"

// The About box: a tab control with three pages of pictures (the product,
// "Credits" and the rights notices); exactly one page shows at a time. Run
// modally by the About command.
class CAboutDlg : public ui::Dialog {
    Q_OBJECT
public:
    CAboutDlg();

    bool OnInitDialog() override;
    int CurrentPage() const { return _current; }
    ui::Dialog* Page(int index);

private:
    void ShowPage(int index);

    DAbout1_Sub _page1;
    DAbout2_Sub _page2;
    DAbout3_Sub _page3;
    int _current = 0;
};
