/*
 * Describes a record of twenty 16-bit numbers to the persistence code and builds it, either from a
 * given array or with a new document's numbers.
 */
#include "model/structure/preferences/PalettePref.h"

#include <cstring>

namespace {
constexpr int32_t kPalettePrefPointers[] = {CLASS_PREFERENCES_POINTERS};
// One entry for each number: 20 entries two bytes apart, from 24 to 62, end at the record size of
// 64. Changing kValues means changing this list as well.
constexpr FieldSwap kPalettePrefSwaps[] = {CLASS_PREFERENCES_SWAPS,
                                           Word16(24),
                                           Word16(26),
                                           Word16(28),
                                           Word16(30),
                                           Word16(32),
                                           Word16(34),
                                           Word16(36),
                                           Word16(38),
                                           Word16(40),
                                           Word16(42),
                                           Word16(44),
                                           Word16(46),
                                           Word16(48),
                                           Word16(50),
                                           Word16(52),
                                           Word16(54),
                                           Word16(56),
                                           Word16(58),
                                           Word16(60),
                                           Word16(62)};
} // namespace

PERSISTENT_CLASS(PalettePref, "PalettePref", PalettePrefCreator, kPalettePrefPointers, kPalettePrefSwaps);

PalettePref::PalettePref(const std::array<int16_t, kValues>& values) : ClassPreferences("PalettePref") {
    // Both arrays are sized by kValues, so the 40 bytes copied fit exactly.
    std::memcpy(_values, values.data(), sizeof _values);
}

PalettePref* PalettePref::NewDocumentRecord() {
    // Read in pairs: the first is (287, 48). Nine pairs have 48 as their second number; the
    // seventh, the counter's, is (300, 330).
    return new PalettePref(
        {287, 48, 238, 48, 140, 48, 532, 48, 189, 48, 336, 48, 300, 330, 385, 48, 434, 48, 483, 48});
}
