/*
 * Shifts a note's attached sign by the pointer's steps, scaled to the line space of the note's
 * staff. The constructor lists the attribute with the sheet's drag, each move writes a new offset
 * and refreshes the sheet, and both the finish and the destructor end the sheet's drag.
 */
#include "tools/drag/NoteAttributeDrag.h"

#include "display/WindowSheet.h"
#include "model/notes/Accident.h"
#include "model/notes/Note.h"
#include "model/notes/NoteAttribute.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/staves/Staff.h"
#include "tools/drag/MeasureUnits.h"

NoteAttributeDrag::NoteAttributeDrag(int32_t x, int32_t y, WindowSheet* sheet, NoteAttribute* attribute)
    : Dragger(x, y, sheet), _attribute(attribute), _lineSpace(0) {
    auto* note = dynamic_cast<Note*>(GenericNoteAttributeRel::GetGenericNote(attribute));
    Staff* staff = note ? note->FindStaff() : nullptr;
    // Without a note or a staff the line space stays 0, which turns every step into 0.
    if (staff) _lineSpace = staff->GetLineSpace();
    _dragged.Add(attribute);
    sheet->BeginDrag(&_dragged, true);
}

NoteAttributeDrag::~NoteAttributeDrag() {
    EndSheetDrag();
}

void NoteAttributeDrag::MoveElement(GraphicPort*, void*, int32_t dx, int32_t dy, bool) {
    const Point offset = _attribute->GetOffset();
    // Offsets count in line spaces on both axes, so dx goes through StepY too.
    const int32_t x = offset.h + MeasureUnits::StepY(_lineSpace, dx);
    // An accidental's height is its note's.
    const int32_t y =
        dynamic_cast<Accident*>(_attribute) ? offset.v : offset.v + MeasureUnits::StepY(_lineSpace, dy);
    if (x != offset.h || y != offset.v) _attribute->SetOffset(x, y);
    if (GetSheet()->DraggedObjects()) GetSheet()->DragUpdate();
}

void NoteAttributeDrag::FinishElement(GraphicPort*, void*) {
    EndSheetDrag();
}
