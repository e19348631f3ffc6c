/*
 * Keeps three tie measures, of which Apply passes only the two offsets to gNoteSymbols.
 */
#include "model/structure/preferences/TiePref.h"

#include "model/structure/preferences/NoteSymbolSettings.h"

namespace {
constexpr int32_t kTiePrefPointers[] = {CLASS_PREFERENCES_POINTERS};
constexpr FieldSwap kTiePrefSwaps[] = {CLASS_PREFERENCES_SWAPS, Word32(24), Word32(28), Word32(32)};
} // namespace

PERSISTENT_CLASS(TiePref, "TiePref", TiePrefCreator, kTiePrefPointers, kTiePrefSwaps);

TiePref::TiePref(int32_t verticalOffset, int32_t horizontalOffset, int32_t curvature)
    : ClassPreferences("TiePref") {
    _verticalOffset = verticalOffset;
    _horizontalOffset = horizontalOffset;
    _curvature = curvature;
}

// The curvature is left out, so its readers must take it from the record. A new document's record
// sets 750 and 0 here.
void TiePref::Apply() {
    gNoteSymbols.tieVerticalOffset = _verticalOffset;
    gNoteSymbols.tieHorizontalOffset = _horizontalOffset;
}
