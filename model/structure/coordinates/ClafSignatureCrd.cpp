/*
 * Funnels building and copying into one constructor that takes a measure-staff path and a clef
 * signature. Assignment goes through AssignLevels instead.
 */
#include "model/structure/coordinates/ClafSignatureCrd.h"

// A path of seven nulls makes the empty coordinate.
ClafSignatureCrd::ClafSignatureCrd()
    : ClafSignatureCrd(MeasureStaffCrd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
                       nullptr) {}

// The virtual bases are initialised here from the path, and the signature is stored beside them.
ClafSignatureCrd::ClafSignatureCrd(const MeasureStaffCrd& path, ClafSignature* clafSignature)
    : DocCrd(path.document), SystemCrd(path.document, path.page, path.system),
      DocStaffCrd(path.document, path.docStaff),
      MeasureCrd(path.document, path.page, path.system, path.measure),
      MeasureStaffCrd(path.document, path.docStaff, path.page, path.system, path.measure, path.staff,
                      path.measureStaff),
      clafSignature(clafSignature) {}

// The source is passed twice, as the path and for its signature.
ClafSignatureCrd::ClafSignatureCrd(const ClafSignatureCrd& other)
    : ClafSignatureCrd(other, other.clafSignature) {}

ClafSignatureCrd ClafSignatureCrd::operator=(const ClafSignatureCrd& other) {
    AssignLevels(other);
    return *this;
}
