#pragma once

// What the shell's click tests share to aim a click: the device pixels of a
// score view searched for the first one whose page point, as the view
// converts a click, passes a test.
#include "app/CZunaWinView.h"
#include "port/WinPort.h"

#include <QPoint>

#include <cstdint>
#include <functional>

// The first device pixel of the view, row by row, whose page point satisfies
// the test; (-1, -1) when none does.
inline QPoint FirstPixelWhere(CZunaWinView* view, const std::function<bool(int32_t, int32_t)>& test) {
    for (int py = 0; py < view->viewport()->height(); ++py)
        for (int px = 0; px < view->viewport()->width(); ++px) {
            int32_t h = px + view->HorizontalPosition() * view->HorizontalStep();
            int32_t v = py + view->VerticalPosition() * view->VerticalStep();
            view->GetPort()->ScaleFromDevice(h);
            view->GetPort()->ScaleFromDevice(v);
            if (test(h, v)) return QPoint(px, py);
        }
    return QPoint(-1, -1);
}
