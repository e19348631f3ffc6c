/*
 * Defines a record of two 16-bit choices, which adds no pointers to the base class's list and so
 * needs no destructor here.
 */
#include "model/structure/preferences/StaffPref.h"

namespace {
constexpr int32_t kStaffPrefPointers[] = {CLASS_PREFERENCES_POINTERS};
constexpr FieldSwap kStaffPrefSwaps[] = {CLASS_PREFERENCES_SWAPS, Word16(24), Word16(26)};
} // namespace

PERSISTENT_CLASS(StaffPref, "StaffPref", StaffPrefCreator, kStaffPrefPointers, kStaffPrefSwaps);

StaffPref::StaffPref(int16_t sameSize, int16_t sameDistance) : ClassPreferences("StaffPref") {
    _sameSize = sameSize;
    _sameDistance = sameDistance;
}
