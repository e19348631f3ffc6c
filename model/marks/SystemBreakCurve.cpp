/*
 * Turns the two measures that meet at a system break into the running x values where a broken
 * curve stops and resumes.
 */
#include "model/marks/SystemBreakCurve.h"

#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/preferences/NoteSymbolSettings.h"
#include "model/structure/preferences/PageLayoutSettings.h"

#include <algorithm>

int32_t SystemBreakCurve::LeavingEnd(const Measure* lastOfSystem) {
    return DrawContextGeometry::MeasureRight(lastOfSystem) - gNoteSymbols.tieHorizontalOffset;
}

int32_t SystemBreakCurve::ReachingStart(const Measure* firstOfSystem, int32_t header) {
    // A header narrower than the gap adds nothing.
    return DrawContextGeometry::MeasureLeft(firstOfSystem) + std::max(0, header - gPageLayout.meterNoteGap);
}
