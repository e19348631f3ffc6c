#pragma once

class CZunaWinView;

// Borrows the view's device context for the window's port for a scope
// (CZunaWinView::BorrowDeviceContext) and returns it at the scope's end;
// nested borrows share the outer one.
class BorrowedDeviceContext {
public:
    explicit BorrowedDeviceContext(CZunaWinView& view);
    ~BorrowedDeviceContext();
    BorrowedDeviceContext(const BorrowedDeviceContext&) = delete;
    BorrowedDeviceContext& operator=(const BorrowedDeviceContext&) = delete;

private:
    CZunaWinView& _view;
};
