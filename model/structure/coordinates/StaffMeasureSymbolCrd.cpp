/*
 * Builds a symbol coordinate on top of a measure-staff path. The empty and the copy constructor
 * both hand a path and a symbol to the protected constructor, which spreads the path over the
 * levels.
 */
#include "model/structure/coordinates/StaffMeasureSymbolCrd.h"

StaffMeasureSymbolCrd::StaffMeasureSymbolCrd()
    : StaffMeasureSymbolCrd(MeasureStaffCrd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
                            nullptr) {}

// MeasureStaffCrd expects docStaff second, ahead of page, a different order from VoiceCrd.
StaffMeasureSymbolCrd::StaffMeasureSymbolCrd(const MeasureStaffCrd& path,
                                             StaffMeasureSymbol* staffMeasureSymbol)
    : DocCrd(path.document), SystemCrd(path.document, path.page, path.system),
      DocStaffCrd(path.document, path.docStaff),
      MeasureCrd(path.document, path.page, path.system, path.measure),
      MeasureStaffCrd(path.document, path.docStaff, path.page, path.system, path.measure, path.staff,
                      path.measureStaff),
      staffMeasureSymbol(staffMeasureSymbol) {}

// The source also serves as the path, since it is a MeasureStaffCrd.
StaffMeasureSymbolCrd::StaffMeasureSymbolCrd(const StaffMeasureSymbolCrd& other)
    : StaffMeasureSymbolCrd(other, other.staffMeasureSymbol) {}

StaffMeasureSymbolCrd StaffMeasureSymbolCrd::operator=(const StaffMeasureSymbolCrd& other) {
    AssignLevels(other);
    return *this;
}
