/*
 * Builds a TimeSignature coordinate, empty or from an existing measure-staff path. The empty and
 * the copy constructor end in the protected one, so the levels are laid out in one place.
 */
#include "model/structure/coordinates/TimeSignatureCrd.h"

// The temporary path of seven nulls is read only during this call.
TimeSignatureCrd::TimeSignatureCrd()
    : TimeSignatureCrd(MeasureStaffCrd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
                       nullptr) {}

TimeSignatureCrd::TimeSignatureCrd(const MeasureStaffCrd& path, TimeSignature* timeSignature)
    : DocCrd(path.document), SystemCrd(path.document, path.page, path.system),
      DocStaffCrd(path.document, path.docStaff),
      MeasureCrd(path.document, path.page, path.system, path.measure),
      MeasureStaffCrd(path.document, path.docStaff, path.page, path.system, path.measure, path.staff,
                      path.measureStaff),
      timeSignature(timeSignature) {}

TimeSignatureCrd::TimeSignatureCrd(const TimeSignatureCrd& other)
    : TimeSignatureCrd(other, other.timeSignature) {}

// The result is a separate coordinate: changing it does not change the target.
TimeSignatureCrd TimeSignatureCrd::operator=(const TimeSignatureCrd& other) {
    AssignLevels(other);
    return *this;
}
