/*
 * Builds the grace-note record of a document, lists its multi-byte fields for the persistence code
 * and gives the limits checked on loading.
 */
#include "model/structure/preferences/GracePref.h"

#include "model/structure/preferences/BoundedField.h"

namespace {
constexpr int32_t kGracePrefPointers[] = {CLASS_PREFERENCES_POINTERS};
// Offset and width must follow the layout asserted in the header: the two percents at 32 and 36
// are 32-bit, the other six fields 16-bit.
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
    // Read by position: kind 20 is small notes, three reserved values follow, 80 and 50 are the
    // percents, and 19 takes the time from the note after.
    return {20, 10, 3, 22, 80, 50, 19, 17};
}

std::span<const BoundedField> GracePref::BoundedFields() const {
    using R = GracePref;
    // Static because the returned span refers to this table and would dangle if it were an
    // ordinary local.
    static constexpr BoundedField kFields[] = {
        BOUNDED_FIELD(R, _graceDurationPercent, "grace duration percent", {1, 100}),
        BOUNDED_FIELD(R, _cutNoteDurationPercent, "shortened note percent", {1, 100}),
    };
    return kFields;
}
