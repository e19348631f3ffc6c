#pragma once

#include "model/structure/preferences/ClassPreferences.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The values of a new AuxNotePref, in offset order, as the record's
// constructor takes them.
struct AuxNotePrefValues {
    int16_t newDuration;
    int16_t newDots;
    int32_t reserved28;
    int32_t reserved32;
    int16_t articulation;
    int16_t articulationTarget;
    int16_t durationFilter;
    int16_t dotFilter;
    int32_t filterNumber1;
    int32_t filterNumber2;
    int16_t transposeDirection;
    int16_t transposeKind;
    int32_t transposeOctaves;
    int16_t chromaticInterval;
    int16_t diatonicInterval;
    std::array<int16_t, 12> velocities; // pppp, ppp, pp, p, mp, sf, mf, f, ff, fff, ffff, rf
};

class Document;

#pragma pack(push, 2)

// The remembered choices of the change-durations, articulations and
// transposition commands, and the MIDI velocities of the twelve dynamics marks
// (dynamics type 1 to 12). Every user reads the record; Apply is empty.
// Record of 88 bytes.
class AuxNotePref : public ClassPreferences {
    PERSISTENT_OBJECT(AuxNotePref);

public:
    explicit AuxNotePref(const AuxNotePrefValues& values);
    explicit AuxNotePref(RestoreTag tag) : ClassPreferences(tag) {}

    static AuxNotePrefValues NewDocumentValues();

    // The bounded fields: a duration code that is no note value (durations are
    // divided by it), more than four dots, or a velocity outside MIDI's 0 to
    // 127 is refused on loading.
    std::span<const BoundedField> BoundedFields() const override;

    int16_t GetNewDuration() const { return _newDuration; }
    void SetNewDuration(int32_t code) { Store(PACKED_FIELD(_newDuration), code); }
    int16_t GetNewDots() const { return _newDots; }
    void SetNewDots(int32_t dots) { Store(PACKED_FIELD(_newDots), dots); }
    int32_t GetReserved28() const { return _reserved28; }
    void SetReserved28(int32_t value) { Store(PACKED_FIELD(_reserved28), value); }
    int32_t GetReserved32() const { return _reserved32; }
    void SetReserved32(int32_t value) { Store(PACKED_FIELD(_reserved32), value); }
    int16_t GetArticulation() const { return _articulation; }
    void SetArticulation(int32_t code) { Store(PACKED_FIELD(_articulation), code); }
    int16_t GetArticulationTarget() const { return _articulationTarget; }
    void SetArticulationTarget(int32_t target) { Store(PACKED_FIELD(_articulationTarget), target); }
    int16_t GetDurationFilter() const { return _durationFilter; }
    void SetDurationFilter(int32_t code) { Store(PACKED_FIELD(_durationFilter), code); }
    int16_t GetDotFilter() const { return _dotFilter; }
    void SetDotFilter(int32_t code) { Store(PACKED_FIELD(_dotFilter), code); }
    int32_t GetFilterNumber1() const { return _filterNumber1; }
    void SetFilterNumber1(int32_t number) { Store(PACKED_FIELD(_filterNumber1), number); }
    int32_t GetFilterNumber2() const { return _filterNumber2; }
    void SetFilterNumber2(int32_t number) { Store(PACKED_FIELD(_filterNumber2), number); }
    int16_t GetTransposeDirection() const { return _transposeDirection; }
    void SetTransposeDirection(int32_t direction) { Store(PACKED_FIELD(_transposeDirection), direction); }
    int16_t GetTransposeKind() const { return _transposeKind; }
    void SetTransposeKind(int32_t kind) { Store(PACKED_FIELD(_transposeKind), kind); }
    int32_t GetTransposeOctaves() const { return _transposeOctaves; }
    void SetTransposeOctaves(int32_t octaves) { Store(PACKED_FIELD(_transposeOctaves), octaves); }
    int16_t GetChromaticInterval() const { return _chromaticInterval; }
    void SetChromaticInterval(int32_t position) { Store(PACKED_FIELD(_chromaticInterval), position); }
    int16_t GetDiatonicInterval() const { return _diatonicInterval; }
    void SetDiatonicInterval(int32_t position) { Store(PACKED_FIELD(_diatonicInterval), position); }

#define ZUNA_AUX_NOTE_VELOCITY(Name, index)                                                                  \
    int16_t GetVelocity##Name() const {                                                                      \
        return _velocities[index];                                                                           \
    }                                                                                                        \
    void SetVelocity##Name(int32_t velocity) {                                                               \
        Store(PACKED_FIELD(_velocities[index]), velocity);                                                   \
    }
    ZUNA_AUX_NOTE_VELOCITY(PPPP, 0)
    ZUNA_AUX_NOTE_VELOCITY(PPP, 1)
    ZUNA_AUX_NOTE_VELOCITY(PP, 2)
    ZUNA_AUX_NOTE_VELOCITY(P, 3)
    ZUNA_AUX_NOTE_VELOCITY(MP, 4)
    ZUNA_AUX_NOTE_VELOCITY(SF, 5)
    ZUNA_AUX_NOTE_VELOCITY(MF, 6)
    ZUNA_AUX_NOTE_VELOCITY(F, 7)
    ZUNA_AUX_NOTE_VELOCITY(FF, 8)
    ZUNA_AUX_NOTE_VELOCITY(FFF, 9)
    ZUNA_AUX_NOTE_VELOCITY(FFFF, 10)
    ZUNA_AUX_NOTE_VELOCITY(RF, 11)
#undef ZUNA_AUX_NOTE_VELOCITY
    // The velocity of entry 1 .. 12 of that list; 0 for any other entry.
    int16_t GetVelocityEntry(int entry) const {
        return entry >= 1 && entry <= int(std::size(_velocities)) ? _velocities[entry - 1] : int16_t(0);
    }
    // The twelve, dynamics type 1 first.
    void SetVelocities(const std::array<int16_t, 12>& velocities);

private:
    int16_t _newDuration;        // 24: 1, 2, 4, ... 64, or 11 (double whole)
    int16_t _newDots;            // 26: 0 to 4
    int32_t _reserved28;         // 28
    int32_t _reserved32;         // 32
    int16_t _articulation;       // 36
    int16_t _articulationTarget; // 38: 115 selected notes, other: notes of a duration
    int16_t _durationFilter;     // 40
    int16_t _dotFilter;          // 42
    int32_t _filterNumber1;      // 44
    int32_t _filterNumber2;      // 48
    int16_t _transposeDirection; // 52: 15 up, 16 down
    int16_t _transposeKind;      // 54: 17 chromatic, 18 diatonic
    int32_t _transposeOctaves;   // 56
    int16_t _chromaticInterval;  // 60: 1-based
    int16_t _diatonicInterval;   // 62: 1-based
    int16_t _velocities[12];     // 64
};

#pragma pack(pop)

template <> struct RecordLayout<AuxNotePref> {
    using A = AuxNotePref;
    static_assert(sizeof(A) == 88);
    static_assert(offsetof(A, _newDuration) == 24 && offsetof(A, _newDots) == 26 &&
                  offsetof(A, _reserved28) == 28 && offsetof(A, _reserved32) == 32 &&
                  offsetof(A, _articulation) == 36 && offsetof(A, _articulationTarget) == 38 &&
                  offsetof(A, _durationFilter) == 40 && offsetof(A, _dotFilter) == 42 &&
                  offsetof(A, _filterNumber1) == 44 && offsetof(A, _filterNumber2) == 48 &&
                  offsetof(A, _transposeDirection) == 52 && offsetof(A, _transposeKind) == 54 &&
                  offsetof(A, _transposeOctaves) == 56 && offsetof(A, _chromaticInterval) == 60 &&
                  offsetof(A, _diatonicInterval) == 62 && offsetof(A, _velocities) == 64);
};

// What follows new dynamics values within their step, given the values before.
using DynamicsValuesFollower = void (*)(Document* document, const std::array<int16_t, 12>& old);

// The dynamics-values dialog's OK: in one edit step, stores the twelve
// velocities (pppp, ppp, pp, p, mp, sf, mf, f, ff, fff, ffff, rf) into the
// document's AuxNotePref, then lets `follow` (when given) bring the notes
// under the marks in step with them. Nothing to apply: the dynamics
// insertion reads them.
void StoreDynamicsValues(Document* document, const std::array<int16_t, 12>& velocities,
                         DynamicsValuesFollower follow = nullptr);
