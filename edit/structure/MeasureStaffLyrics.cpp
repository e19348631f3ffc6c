/*
 * Moves the measure staves of a measure onto the staves of the system it now belongs to, and
 * converts their lyrics from the old staff's bottom line and line space to the new one's. The
 * measure must already be linked to its new system, and the old staves must still exist, because
 * their geometry is read during the move.
 */
#include "edit/structure/MeasureStaffLyrics.h"

#include "model/marks/Liriche.h"
#include "model/notes/VoiceSymbol.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"

namespace {

// The staff of the system that draws the measure staff's document staff;
// null in a system without staves (the holding system of a reflow).
Staff* DrawingStaffIn(System* system, MeasureStaff* cell) {
    if (!system) return nullptr;
    DocStaff* docStaff = DocMeasureStaffRel::GetDocStaff(cell);
    // Matched by document staff, not by position, so the order of the staves in the system does
    // not matter; a document staff that the system does not draw gives null.
    for (Staff* staff : SystemStaffIterator(system))
        if (DocStaffStaffRel::GetDocStaff(staff) == docStaff) return staff;
    return nullptr;
}

} // namespace

void CarryMeasureStaffLyrics(MeasureStaff* cell, const Staff& from, const Staff& to) {
    CarryMeasureStaffLyrics(cell, from.GetBottom(), from.GetLineSpace(), to);
}

void CarryMeasureStaffLyrics(MeasureStaff* cell, int32_t fromBottom, int32_t fromLineSpace, const Staff& to) {
    for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
                if (auto* lyric = dynamic_cast<Liriche*>(attribute))
                    lyric->CarryToStaff(fromBottom, fromLineSpace, to.GetBottom(), to.GetLineSpace());
}

void DrawMeasureOnItsSystemStaves(Measure* measure) {
    System* system = SystemMeasureRel::GetSystem(measure);
    for (MeasureStaff* cell : CollectChildren<MeasureMeasureStaffRel>(measure)) {
        Staff* from = cell->GetStaff();
        Staff* to = DrawingStaffIn(system, cell);
        // A measure staff already on the right staff is passed over, so a repeated call does not
        // carry its lyrics twice.
        if (!to || to == from) continue;
        cell->SetStaff(to);
        // Without a former staff there is no height to convert from: the new staff is set, but the
        // lyrics stay as they are.
        if (from) CarryMeasureStaffLyrics(cell, *from, *to);
    }
}
