/*
 * Slides a clef sideways between the nearest chords and rests around it. The constructor works out
 * the allowed range once, from the symbols of every voice in the clef's cell, and MoveElement
 * clamps each converted step to it. The offset is written during the moves, so the release only
 * has to end the sheet's drag.
 */
#include "tools/drag/ClafDrag.h"
#include "tools/drag/VoiceNeighbours.h"

#include "display/WindowSheet.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Pause.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "tools/drag/MeasureUnits.h"

#include <algorithm>

ClafDrag::ClafDrag(int32_t x, int32_t y, WindowSheet* sheet, MovingClaf* clef, GraphicPort* port)
    : Dragger(x, y, sheet), _clef(clef), _cell(MeasureStaffMeasStaffSymRel::GetMeasureStaff(clef)),
      _port(port), _low(0), _high(MeasureUnits::kWhole) {
    Point offset{0, 0};
    clef->GetOffset(offset);
    if (_cell)
        for (Voice* voice : Children<MeasureStaffVoiceRel>(_cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                int32_t at = 0;
                // A symbol without a stored x sets no bound, and neither does one at the clef's
                // own x. With the clef at 400 and symbols at 250 and 500 the range becomes 251 to
                // 499.
                if (!StoredVoiceSymbolX(symbol, at)) continue;
                if (at < offset.h) _low = std::max(_low, at + 1);
                if (at > offset.h) _high = std::min(_high, at - 1);
            }
    // A clef that already stands outside the range is not pulled back.
    _low = std::min(_low, offset.h);
    // Widening both bounds to the offset also keeps _low at or below _high, which std::clamp
    // requires.
    _high = std::max(_high, offset.h);
    _dragged.Add(clef);
    sheet->BeginDrag(&_dragged, true);
}

ClafDrag::~ClafDrag() {
    // The base destructor would come too late: _dragged is already destroyed by then.
    EndSheetDrag();
}

void ClafDrag::MoveElement(GraphicPort*, void*, int32_t dx, int32_t, bool) {
    if (!_cell || !_cell->GetStaff()) return;
    Point offset{0, 0};
    _clef->GetOffset(offset);
    const int32_t step = MeasureUnits::StepX(_port, DocMeasureStaffRel::GetMeasure(_cell),
                                             _cell->GetStaff()->GetLineSpace(), dx);
    // In a range of 251 to 499, a step of 150 from 400 stops at 499 instead of 550.
    const int32_t x = std::clamp(offset.h + step, _low, _high);
    if (x != offset.h) _clef->SetOffset(Point{x, offset.v});
    if (GetSheet()->DraggedObjects()) GetSheet()->DragUpdate();
}

void ClafDrag::FinishElement(GraphicPort*, void*) {
    EndSheetDrag();
}
