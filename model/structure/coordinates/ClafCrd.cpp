/*
 * Funnels each constructor into the protected one, which takes a measure-staff path and a clef.
 * Assignment goes through AssignLevels instead.
 */
#include "model/structure/coordinates/ClafCrd.h"

#include "model/structure/document/ScoreKinds.h"

ClafCrd::ClafCrd()
    : ClafCrd(MeasureStaffCrd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) {}

// Rebuilds each shared level from the path, since the complete object initialises its virtual
// bases itself. MeasureStaffCrd takes the document staff before the page.
ClafCrd::ClafCrd(const MeasureStaffCrd& path, Claf* claf)
    : DocCrd(path.document), SystemCrd(path.document, path.page, path.system),
      DocStaffCrd(path.document, path.docStaff),
      MeasureCrd(path.document, path.page, path.system, path.measure),
      MeasureStaffCrd(path.document, path.docStaff, path.page, path.system, path.measure, path.staff,
                      path.measureStaff),
      claf(claf) {}

ClafCrd::ClafCrd(const ClafCrd& other) : ClafCrd(other, other.claf) {}

// The source serves as the path, and only its clef needs converting.
ClafCrd::ClafCrd(const StaticClafCrd& other) : ClafCrd(other, AsClaf(other.staticClaf)) {}

ClafCrd::ClafCrd(const MovingClafCrd& other) : ClafCrd(other, AsClaf(other.movingClaf)) {}

ClafCrd ClafCrd::operator=(const ClafCrd& other) {
    AssignLevels(other);
    return *this;
}
