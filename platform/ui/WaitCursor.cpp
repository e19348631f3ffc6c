/*
 * Counts nested requests in gDepth and touches the application's cursor only on the steps from 0
 * to 1 and back to 0.
 */
#include "platform/ui/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

namespace {
int gDepth = 0;
}

void WaitCursor::Begin() {
    if (gDepth++ == 0) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void WaitCursor::End() {
    if (gDepth == 0) return;
    if (--gDepth == 0) QGuiApplication::restoreOverrideCursor();
}

int WaitCursor::Depth() {
    return gDepth;
}

} // namespace ui
