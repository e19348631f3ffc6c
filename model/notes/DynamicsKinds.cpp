#include "model/notes/DynamicsKinds.h"

namespace {
const char* const kGlyphNames[DynamicsKinds::kLast] = {
    "Dpppp", "Dppp", "Dpp", "Dp",  "DP",   "DF",   "Df",    "Dff",   "Dfff",
    "Dffff", "DS",   "Dfz", "Dfp", "Dfpp", "Dsfz", "Dsffz", "Dsfpp",
};

bool Known(int kind) {
    return kind >= DynamicsKinds::kFirst && kind <= DynamicsKinds::kLast;
}
} // namespace

const char* DynamicsKinds::GlyphName(int kind) {
    return Known(kind) ? kGlyphNames[kind - kFirst] : nullptr;
}

// The first twelve kinds take the velocity entries in their own order.
int DynamicsKinds::VelocityEntry(int kind) {
    return kind >= kFirst && kind <= kLastWithVelocity ? kind : 0;
}
