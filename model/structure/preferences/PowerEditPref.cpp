/*
 * Describes PowerEditPref to the persistence code and builds it from byte flags and one number,
 * all 1 for a new document.
 */
#include "model/structure/preferences/PowerEditPref.h"

#include <cstring>

namespace {
constexpr int32_t kPowerEditPrefPointers[] = {CLASS_PREFERENCES_POINTERS};
// Only the number at 34 is swapped; single-byte flags have no byte order.
constexpr FieldSwap kPowerEditPrefSwaps[] = {CLASS_PREFERENCES_SWAPS, Word32(34)};
} // namespace

PERSISTENT_CLASS(PowerEditPref, "PowerEditPref", PowerEditPrefCreator, kPowerEditPrefPointers,
                 kPowerEditPrefSwaps);

PowerEditPref::PowerEditPref(const std::array<uint8_t, kFlags>& flags, int32_t value)
    : ClassPreferences("PowerEditPref") {
    std::memcpy(_flags, flags.data(), kFlags);
    _value = value;
}

PowerEditPref* PowerEditPref::NewDocumentRecord() {
    std::array<uint8_t, kFlags> all;
    all.fill(1);
    return new PowerEditPref(all, 1);
}
