/*
 * Compares the mouse position with the view's visible area, then erases the insertion highlight or
 * draws it at the matching page point.
 */
#include "app/UpdateInsertHover.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "tools/drag/InsertionHighlight.h"

#include <QCursor>

void UpdateInsertHover(CZunaWinView& view) {
    const QPoint at = view.viewport()->mapFromGlobal(QCursor::pos());
    const bool visible =
        view.PointerInside() && view.viewport()->isVisible() && view.viewport()->rect().contains(at);
    if (!visible && !InsertionHighlightShown()) return; // nothing to take away: no drawing
    // Borrowed only after the early return, so a pass with nothing to change needs no device
    // context.
    BorrowedDeviceContext borrowed(view);
    if (!visible) {
        EraseInsertionHighlight(&view);
        return;
    }
    const Point page = view.PagePointOf(at);
    ShowInsertionHighlight(&view, page.h, page.v);
}
