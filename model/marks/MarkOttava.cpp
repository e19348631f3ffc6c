/*
 * Ties an octave line to one measure staff, giving StaffSpannerMark the line through the relation
 * and deciding whether the mark is copied to another document.
 */
#include "model/marks/MarkOttava.h"

#include "model/marks/Ottava.h"
#include "model/structure/preferences/ExtractionPref.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "platform/AssertFailed.h"

namespace {
// Offsets 20 and 24 are the two link words of _spanner, the only data this class adds.
constexpr int32_t kMarkOttavaPointers[] = {4, 8, 20, 24};
constexpr FieldSwap kMarkOttavaSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24)};
} // namespace

PERSISTENT_CLASS(MarkOttava, "MarkOttava", MarkOttavaCreator, kMarkOttavaPointers, kMarkOttavaSwaps);

MarkOttava::~MarkOttava() {
    ReleaseLinks(_spanner);
}

Spanner* MarkOttava::GetSpanner() {
    return OttavaMarkOttavaRel::GetOttava(this);
}

StaffMeasureSymbol* MarkOttava::CloneToDocument(GraphicPort*, Document*, const MeasureStaffCrd&) {
    // The extraction flag is read at each call, and callers must accept null as "do not copy".
    if (!gScoreSymbols.extractionFlags[ExtractionPref::kOttavaFlag]) return nullptr;
    return new MarkOttava();
}

void MarkOttava::MissingSpanner() {
    AssertFailed("ott", "MarkOttava", __LINE__);
}
