#include "model/notes/DynamicsKinds.h"

namespace {
const char* const kDynamicsKindsGlyphNames[DynamicsKinds::kLast] = {
    "Dpppp", "Dppp", "Dpp", "Dp",  "DP",   "DF",   "Df",    "Dff",   "Dfff",
    "Dffff", "DS",   "Dfz", "Dfp", "Dfpp", "Dsfz", "Dsffz", "Dsfpp",
};

bool Known(int kind) {
    return kind >= DynamicsKinds::kFirst && kind <= DynamicsKinds::kLast;
}
} // namespace

const char* DynamicsKinds::GlyphName(int kind) {
    return Known(kind) ? kDynamicsKindsGlyphNames[kind - kFirst] : nullptr;
}

// Each of the first twelve kinds takes the entry of the dynamic its glyph
// shows: "DP" is mp, "DF" mf, "Df" f, "DS" sf and "Dfz" rf.
int DynamicsKinds::VelocityEntry(int kind) {
    // Entries: 1 pppp, 2 ppp, 3 pp, 4 p, 5 mp, 6 sf, 7 mf, 8 f, 9 ff, 10 fff, 11 ffff, 12 rf.
    static constexpr int kEntries[kLastWithVelocity] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 6, 12};
    return kind >= kFirst && kind <= kLastWithVelocity ? kEntries[kind - kFirst] : 0;
}

int DynamicsKinds::KindOfGlyph(std::string_view name) {
    for (int kind = kFirst; kind <= kLast; ++kind)
        if (name == kDynamicsKindsGlyphNames[kind - kFirst]) return kind;
    return 0;
}
