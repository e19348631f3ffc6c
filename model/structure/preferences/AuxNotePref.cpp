/*
 * Defines the record of remembered note-command choices and dynamics velocities: its layout
 * tables, its construction from a value set, the values of a new document and the limits checked
 * on loading. StoreDynamicsValues changes all twelve velocities in one edit step and hands the
 * former ones to a follower. Each element is stored through the base class's Store, so the record
 * is touched before it changes.
 */
#include "model/structure/preferences/AuxNotePref.h"

#include "model/structure/preferences/BoundedField.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

namespace {
constexpr int32_t kAuxNotePrefPointers[] = {CLASS_PREFERENCES_POINTERS};
// Offsets and widths mirror the field layout in the header and must change with it. The twelve
// velocities start at 64, two bytes each, so the last lies at 64 + 2 * 11 = 86.
constexpr FieldSwap kAuxNotePrefSwaps[] = {CLASS_PREFERENCES_SWAPS,
                                           Word16(24),
                                           Word16(26),
                                           Word32(28),
                                           Word32(32),
                                           Word16(36),
                                           Word16(38),
                                           Word16(40),
                                           Word16(42),
                                           Word32(44),
                                           Word32(48),
                                           Word16(52),
                                           Word16(54),
                                           Word32(56),
                                           Word16(60),
                                           Word16(62),
                                           Word16(64),
                                           Word16(66),
                                           Word16(68),
                                           Word16(70),
                                           Word16(72),
                                           Word16(74),
                                           Word16(76),
                                           Word16(78),
                                           Word16(80),
                                           Word16(82),
                                           Word16(84),
                                           Word16(86)};
} // namespace

PERSISTENT_CLASS(AuxNotePref, "AuxNotePref", AuxNotePrefCreator, kAuxNotePrefPointers, kAuxNotePrefSwaps);

AuxNotePref::AuxNotePref(const AuxNotePrefValues& values) : ClassPreferences("AuxNotePref") {
    _newDuration = values.newDuration;
    _newDots = values.newDots;
    _reserved28 = values.reserved28;
    _reserved32 = values.reserved32;
    _articulation = values.articulation;
    _articulationTarget = values.articulationTarget;
    _durationFilter = values.durationFilter;
    _dotFilter = values.dotFilter;
    _filterNumber1 = values.filterNumber1;
    _filterNumber2 = values.filterNumber2;
    _transposeDirection = values.transposeDirection;
    _transposeKind = values.transposeKind;
    _transposeOctaves = values.transposeOctaves;
    _chromaticInterval = values.chromaticInterval;
    _diatonicInterval = values.diatonicInterval;
    for (std::size_t i = 0; i < values.velocities.size(); ++i)
        _velocities[i] = values.velocities[i];
}

// The values are positional, in the order of the struct's members: the second row starts at
// filterNumber1. The velocities do not rise steadily because sf, 127, stands sixth, between mp at
// 55 and mf at 70.
AuxNotePrefValues AuxNotePref::NewDocumentValues() {
    return {1, 0, 1,  1,  11, 115, 1, 0,
            1, 1, 15, 17, 0,  1,   1, {10, 20, 30, 45, 55, 127, 70, 85, 95, 110, 127, 105}};
}

// Each pair is a lowest and a highest value: {1, 2} admits 1 and 2, {4, 4} only 4, so a duration
// of 3 is refused. The velocity line covers all twelve elements, since the macro takes the count
// from the array.
std::span<const BoundedField> AuxNotePref::BoundedFields() const {
    using R = AuxNotePref;
    // The note values whole to sixty-fourth, and 11 the double whole.
    static constexpr BoundedField kFields[] = {
        BOUNDED_FIELD(R, _newDuration, "new duration", {1, 2}, {4, 4}, {8, 8}, {11, 11}, {16, 16}, {32, 32},
                      {64, 64}),
        BOUNDED_FIELD(R, _newDots, "new dots", {0, 4}),
        BOUNDED_FIELD(R, _velocities, "dynamics velocity", {0, 127}),
    };
    // The span only points at the table, which must be static to outlive this call.
    return kFields;
}

void StoreDynamicsValues(Document* document, const std::array<int16_t, 12>& velocities,
                         DynamicsValuesFollower follow) {
    MemoryManager::Instance()->BeginEdit();
    auto* record = DocumentPreferencesRel::Get<AuxNotePref>(document);
    // Copied before SetVelocities overwrites them. Entries count from 1, so i = 0 fetches entry 1,
    // pppp.
    std::array<int16_t, 12> old{};
    for (std::size_t i = 0; i < old.size(); ++i)
        old[i] = record->GetVelocityEntry(int(i) + 1);
    record->SetVelocities(velocities);
    // Runs after the store and before EndEdit: the record already holds the new values, and the
    // follower's changes fall into the same edit step.
    if (follow) follow(document, old);
    MemoryManager::Instance()->EndEdit();
}

void AuxNotePref::SetVelocities(const std::array<int16_t, 12>& velocities) {
    for (std::size_t i = 0; i < velocities.size(); ++i)
        Store(PACKED_FIELD(_velocities[i]), velocities[i]);
}
