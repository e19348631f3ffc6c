/*
 * Keeps three beam measures and copies them to gNoteSymbols, which follows a changed record only
 * at the next Apply.
 */
#include "model/structure/preferences/StangPref.h"

#include "model/structure/preferences/NoteSymbolSettings.h"

namespace {
constexpr int32_t kStangPrefPointers[] = {CLASS_PREFERENCES_POINTERS};
// These offsets must follow the header's layout: 32-bit fields at 24, 28 and 32, ending at 36.
constexpr FieldSwap kStangPrefSwaps[] = {CLASS_PREFERENCES_SWAPS, Word32(24), Word32(28), Word32(32)};
} // namespace

PERSISTENT_CLASS(StangPref, "StangPref", StangPrefCreator, kStangPrefPointers, kStangPrefSwaps);

StangPref::StangPref(int32_t beamThickness, int32_t beamSpacing, int32_t beamNoteDistance)
    : ClassPreferences("StangPref") {
    _beamThickness = beamThickness;
    _beamSpacing = beamSpacing;
    _beamNoteDistance = beamNoteDistance;
}

void StangPref::Apply() {
    gNoteSymbols.beamThickness = _beamThickness;
    gNoteSymbols.beamSpacing = _beamSpacing;
    gNoteSymbols.beamNoteDistance = _beamNoteDistance;
}
