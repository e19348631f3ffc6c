#include "model/structure/preferences/GracePref.h"

#include "model/structure/preferences/PreferenceChecks.h"

namespace {
constexpr int32_t kGracePrefPointers[] = {CLASS_PREFERENCES_POINTERS};
constexpr FieldSwap kGracePrefSwaps[] = {CLASS_PREFERENCES_SWAPS,
                                         Word16(24),
                                         Word16(26),
                                         Word16(28),
                                         Word16(30),
                                         Word32(32),
                                         Word32(36),
                                         Word16(40),
                                         Word16(42)};
} // namespace

PERSISTENT_CLASS(GracePref, "GracePref", GracePrefCreator, kGracePrefPointers, kGracePrefSwaps);

GracePref::GracePref(const GracePrefValues& values) : ClassPreferences("GracePref") {
    _kind = values.kind;
    _reserved26 = values.reserved26;
    _reserved28 = values.reserved28;
    _reserved30 = values.reserved30;
    _graceDurationPercent = values.graceDurationPercent;
    _cutNoteDurationPercent = values.cutNoteDurationPercent;
    _borrowFrom = values.borrowFrom;
    _reserved42 = values.reserved42;
}

GracePrefValues GracePref::NewDocumentValues() {
    return {20, 10, 3, 22, 80, 50, 19, 17};
}

bool GracePref::IsValid() const {
    return Within(_graceDurationPercent, 1, 100) && Within(_cutNoteDurationPercent, 1, 100);
}
