#include "tools/drag/TupletHandleRebuild.h"

#include "display/WindowZuna.h"
#include "model/structure/coordinates/PageCrd.h"
#include "tools/drag/handles/TaskControlPoint.h"

void RebuildTupletHandles(WindowZuna* window, Irregular* tuplet) {
    if (!window || !tuplet || !window->FindControlPointBoundTo(tuplet)) return;
    window->RemoveControlPointsBoundTo(tuplet);
    PageCrd page(window->GetDocument(), window->GetPage());
    ShowTupletControlPoints(window, page);
}
