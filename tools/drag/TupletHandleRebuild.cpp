/*
 * Replaces a tuplet's control points in the window by dropping the bound set and having the page's
 * tuplet handles shown again, for one tuplet or for those marked on a voice symbol.
 */
#include "tools/drag/TupletHandleRebuild.h"

#include "display/WindowZuna.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/VoiceSymbol.h"
#include "model/structure/coordinates/PageCrd.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "tools/drag/handles/TaskControlPoint.h"

void RebuildTupletHandles(WindowZuna* window, Irregular* tuplet) {
    // Tested before the removal, which would leave no bound set to find.
    if (!window || !tuplet || !window->FindControlPointBoundTo(tuplet)) return;
    window->RemoveControlPointsBoundTo(tuplet);
    PageCrd page(window->GetDocument(), window->GetPage());
    ShowTupletControlPoints(window, page);
}

void RebuildTupletHandlesOf(WindowZuna* window, VoiceSymbol* symbol) {
    if (!symbol) return;
    // A symbol without MarkIrreg attributes leaves the window's handles as they are.
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
        if (auto* mark = dynamic_cast<MarkIrreg*>(attribute))
            RebuildTupletHandles(window, MarkIrregIrregRel::GetIrregular(mark));
}
