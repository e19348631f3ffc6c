/*
 * Registers the grace chord's record tables and clones it with only the slash carried over.
 */
#include "model/notes/GraceChord.h"

namespace {
constexpr int32_t kGraceChordPointers[] = {4, 8, 12, 20, 24, 28};
// The 16-bit shares at 34 and 36 are swapped; the single bytes at 32 and 38 have no order to swap.
constexpr FieldSwap kGraceChordSwaps[] = {Word32(4),  Word32(8),  Word32(12), Word32(20),
                                          Word32(24), Word32(28), Word16(34), Word16(36)};
} // namespace

PERSISTENT_CLASS(GraceChord, "GraceChord", GraceChordCreator, kGraceChordPointers, kGraceChordSwaps);

GraceChord::~GraceChord() = default;

Chords* GraceChord::Clone() {
    return new GraceChord(_slash);
}
