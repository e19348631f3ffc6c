/*
 * Builds in-measure clef coordinates through one protected constructor, which takes a
 * measure-staff path and a clef; the empty, copying and converting constructors all delegate to
 * it.
 */
#include "model/structure/coordinates/MovingClafCrd.h"

#include "model/structure/coordinates/ClafCrd.h"
#include "model/structure/document/ScoreKinds.h"

MovingClafCrd::MovingClafCrd()
    : MovingClafCrd(MeasureStaffCrd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) {
}

MovingClafCrd::MovingClafCrd(const MeasureStaffCrd& path, MovingClaf* movingClaf)
    : DocCrd(path.document), SystemCrd(path.document, path.page, path.system),
      DocStaffCrd(path.document, path.docStaff),
      MeasureCrd(path.document, path.page, path.system, path.measure),
      MeasureStaffCrd(path.document, path.docStaff, path.page, path.system, path.measure, path.staff,
                      path.measureStaff),
      movingClaf(movingClaf) {}

// Here other serves as the measure-staff path and its levels are passed on singly, so the measure
// check of a MeasureStaffCrd copy does not run.
MovingClafCrd::MovingClafCrd(const MovingClafCrd& other) : MovingClafCrd(other, other.movingClaf) {}

// The full ClafCrd definition is needed here, as the header only declares the class.
MovingClafCrd::MovingClafCrd(const ClafCrd& other) : MovingClafCrd(other, AsMovingClaf(other.claf)) {}

MovingClafCrd MovingClafCrd::operator=(const MovingClafCrd& other) {
    AssignLevels(other);
    return *this;
}
