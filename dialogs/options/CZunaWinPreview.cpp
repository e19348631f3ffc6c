/*
 * Sets up a child window as the drawing target of its own score port and lends that port a device
 * context on demand. Takes are counted, so nested users share one context, and each take needs its
 * own give-back.
 */
#include "dialogs/options/CZunaWinPreview.h"

#include "port/WinPort.h"

#include <QFrame>

CZunaWinPreview::CZunaWinPreview(NewMemoryPool* pool, int left, int top, int right, int bottom, int flag,
                                 QWidget* parent)
    : ui::ScrollView(parent), WindowZuna(pool), _deviceWindow(*this) {
    (void)flag;
    GetPort()->SetWindow(&_deviceWindow);
    SetPreview(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The sunken edge of a client-edge window.
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(left, top, right - left, bottom - top);
    show();
}

CZunaWinPreview::~CZunaWinPreview() {
    // Contexts still held go back first, while the port has its window; the port is then detached
    // because _deviceWindow is destroyed right after this body.
    while (_taken > 0)
        GiveBackDeviceContext();
    GetPort()->SetWindow(nullptr);
}

void CZunaWinPreview::TakeDeviceContext() {
    if (_taken++ == 0) GetPort()->SetHDC(_deviceWindow.GetDC());
}

void CZunaWinPreview::GiveBackDeviceContext() {
    // After two takes the first give-back only lowers the count to 1; the second releases the
    // context. A call with nothing taken does nothing.
    if (_taken == 0 || --_taken > 0) return;
    // The handle is read from the port, so it must be released before the port is cleared.
    _deviceWindow.ReleaseDC(GetPort()->GetHDC());
    GetPort()->SetHDC(nullptr);
}

gdi::IntRect CZunaWinPreview::ClientRect() const {
    return _deviceWindow.ClientRect();
}
