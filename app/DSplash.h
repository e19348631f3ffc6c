#pragma once

#include "platform/ui/Dialog.h"

// The start-up splash window: a borderless picture with the edition under it,
// modeless. The application's idle pass brings it to the front again and again
// until the user clicks it or presses Enter or Escape; it then destroys itself,
// clears gSplashWindow and deletes itself.
class DSplash : public ui::Dialog {
    Q_OBJECT
public:
    DSplash();
    ~DSplash() override;

    bool OnInitDialog() override;
    void OnOK() override { DestroyWindow(); }
    void OnCancel() override { DestroyWindow(); }
    void OnDestroy() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// The splash window from its creation until it destroys itself, else null.
extern DSplash* gSplashWindow;
