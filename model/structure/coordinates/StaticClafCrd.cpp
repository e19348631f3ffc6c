/*
 * Makes StaticClaf coordinates with one constructor that fills the levels and two that delegate to
 * it.
 */
#include "model/structure/coordinates/StaticClafCrd.h"

StaticClafCrd::StaticClafCrd()
    : StaticClafCrd(MeasureStaffCrd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) {
}

// The upper levels are virtual bases, so this constructor names each of them; in a complete
// StaticClafCrd, any initializers MeasureStaffCrd has for them do not run.
StaticClafCrd::StaticClafCrd(const MeasureStaffCrd& path, StaticClaf* staticClaf)
    : DocCrd(path.document), SystemCrd(path.document, path.page, path.system),
      DocStaffCrd(path.document, path.docStaff),
      MeasureCrd(path.document, path.page, path.system, path.measure),
      MeasureStaffCrd(path.document, path.docStaff, path.page, path.system, path.measure, path.staff,
                      path.measureStaff),
      staticClaf(staticClaf) {}

StaticClafCrd::StaticClafCrd(const StaticClafCrd& other) : StaticClafCrd(other, other.staticClaf) {}

StaticClafCrd StaticClafCrd::operator=(const StaticClafCrd& other) {
    AssignLevels(other);
    return *this;
}
