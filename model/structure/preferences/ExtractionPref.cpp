/*
 * Keeps the part-extraction flags of a document as one byte each and copies them into
 * gScoreSymbols when the record is applied.
 */
#include "model/structure/preferences/ExtractionPref.h"

#include "model/structure/preferences/ScoreSymbolSettings.h"

#include <cstring>

namespace {
constexpr int32_t kExtractionPrefPointers[] = {CLASS_PREFERENCES_POINTERS};
// The flags are single bytes, which have no byte order, so the base class entries suffice.
constexpr FieldSwap kExtractionPrefSwaps[] = {CLASS_PREFERENCES_SWAPS};
} // namespace

PERSISTENT_CLASS(ExtractionPref, "ExtractionPref", ExtractionPrefCreator, kExtractionPrefPointers,
                 kExtractionPrefSwaps);

ExtractionPref::ExtractionPref(const std::array<uint8_t, kFlags>& flags, uint8_t lastFlag)
    : ClassPreferences("ExtractionPref") {
    std::memcpy(_flags, flags.data(), kFlags);
    _lastFlag = lastFlag;
}

ExtractionPref* ExtractionPref::NewDocumentRecord() {
    std::array<uint8_t, kFlags> all;
    all.fill(1);
    return new ExtractionPref(all, 1);
}

void ExtractionPref::Apply() {
    std::memcpy(gScoreSymbols.extractionFlags, _flags, kFlags);
    gScoreSymbols.extractionLastFlag = _lastFlag;
}

void ExtractionPref::GetFlags(uint8_t flags[kFlags]) const {
    // The array parameter is just a pointer to the compiler, so the caller must provide room for
    // ten bytes.
    std::memcpy(flags, _flags, kFlags);
}
