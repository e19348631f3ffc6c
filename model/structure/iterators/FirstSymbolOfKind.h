#pragma once

#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"

// The first symbol of a kind among the symbols of a measure staff, in the
// staff's order; null when it holds none (or there is no measure staff).
template <class Kind> Kind* FirstSymbolOfKind(MeasureStaff* measureStaff) {
    if (!measureStaff) return nullptr;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff))
        if (auto* found = dynamic_cast<Kind*>(symbol)) return found;
    return nullptr;
}
