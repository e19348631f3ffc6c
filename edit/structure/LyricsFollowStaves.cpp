/*
 * Notes where each staff of a system stands when the object is made and, when it is destroyed,
 * carries along the lyrics of the staves that have moved or changed size since.
 */
#include "edit/structure/LyricsFollowStaves.h"

#include "edit/structure/MeasureStaffLyrics.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"

// Must be made before the staves are touched, as these values are the ones compared later. A null
// system makes both ends do nothing.
LyricsFollowStaves::LyricsFollowStaves(System* system) : _system(system) {
    if (!system) return;
    for (Staff* staff : SystemStaffIterator(system))
        _lines.push_back({staff, staff->GetBottom(), staff->GetLineSpace()});
}

// The system and the noted staves are held by plain pointer, so they must outlive this object.
LyricsFollowStaves::~LyricsFollowStaves() {
    if (!_system) return;
    for (Measure* measure : Children<SystemMeasureRel>(_system))
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            for (const Line& line : _lines) {
                if (line.staff != cell->GetStaff()) continue;
                if (line.staff->GetBottom() != line.bottom || line.staff->GetLineSpace() != line.lineSpace)
                    CarryMeasureStaffLyrics(cell, line.bottom, line.lineSpace, *line.staff);
                break;
            }
}
