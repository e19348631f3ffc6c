/*
 * Registers the bracket and brace record with its layout tables and fills its three fields on
 * construction.
 */
#include "model/structure/preferences/ConnectionPref.h"

namespace {
constexpr int32_t kConnectionPrefPointers[] = {CLASS_PREFERENCES_POINTERS};
// The entries at 24, 28 and 32 match the header's three 32-bit fields and must follow them.
constexpr FieldSwap kConnectionPrefSwaps[] = {CLASS_PREFERENCES_SWAPS, Word32(24), Word32(28), Word32(32)};
} // namespace

PERSISTENT_CLASS(ConnectionPref, "ConnectionPref", ConnectionPrefCreator, kConnectionPrefPointers,
                 kConnectionPrefSwaps);

ConnectionPref::ConnectionPref(int32_t bracketSpacing, int32_t braceSpacing, int32_t bracketThickness)
    : ClassPreferences("ConnectionPref") {
    _bracketSpacing = bracketSpacing;
    _braceSpacing = braceSpacing;
    _bracketThickness = bracketThickness;
}
