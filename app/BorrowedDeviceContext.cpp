/*
 * Pairs each borrow with one return, so the view must outlive this object.
 */
#include "app/BorrowedDeviceContext.h"

#include "app/CZunaWinView.h"

BorrowedDeviceContext::BorrowedDeviceContext(CZunaWinView& view) : _view(view) {
    _view.BorrowDeviceContext();
}

BorrowedDeviceContext::~BorrowedDeviceContext() {
    _view.ReturnDeviceContext();
}
