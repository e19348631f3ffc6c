#pragma once

#include "model/structure/preferences/ClassPreferences.h"

#include <cstddef>
#include <cstdint>

// The values of a new GracePref, in the order the record's constructor takes them.
struct GracePrefValues {
    int16_t kind;
    int16_t reserved26;
    int16_t reserved28;
    int16_t reserved30;
    int32_t graceDurationPercent;
    int32_t cutNoteDurationPercent;
    int16_t borrowFrom;
    int16_t reserved42;
};

#pragma pack(push, 2)

// How grace notes are entered and played: their kind, the share of the
// duration they take and which note they take it from. Note insertion, the
// MIDI importers and the grace-note playback read the record; Apply is empty.
// Record of 44 bytes.
class GracePref : public ClassPreferences {
    PERSISTENT_OBJECT(GracePref);

public:
    explicit GracePref(const GracePrefValues& values);
    explicit GracePref(RestoreTag tag) : ClassPreferences(tag) {}

    static GracePrefValues NewDocumentValues();

    // The bounded fields: a percent outside 1 to 100 (the playback timing shares
    // a duration by them) is refused on loading.
    std::span<const BoundedField> BoundedFields() const override;

    int16_t GetKind() const { return _kind; }
    void SetKind(int32_t kind) { Store(PACKED_FIELD(_kind), kind); }
    int16_t GetReserved26() const { return _reserved26; }
    void SetReserved26(int32_t value) { Store(PACKED_FIELD(_reserved26), value); }
    int16_t GetReserved28() const { return _reserved28; }
    void SetReserved28(int32_t value) { Store(PACKED_FIELD(_reserved28), value); }
    int16_t GetReserved30() const { return _reserved30; }
    void SetReserved30(int32_t value) { Store(PACKED_FIELD(_reserved30), value); }
    int32_t GetGraceDurationPercent() const { return _graceDurationPercent; }
    void SetGraceDurationPercent(int32_t percent) { Store(PACKED_FIELD(_graceDurationPercent), percent); }
    int32_t GetCutNoteDurationPercent() const { return _cutNoteDurationPercent; }
    void SetCutNoteDurationPercent(int32_t percent) { Store(PACKED_FIELD(_cutNoteDurationPercent), percent); }
    int16_t GetBorrowFrom() const { return _borrowFrom; }
    void SetBorrowFrom(int32_t from) { Store(PACKED_FIELD(_borrowFrom), from); }
    int16_t GetReserved42() const { return _reserved42; }
    void SetReserved42(int32_t value) { Store(PACKED_FIELD(_reserved42), value); }

private:
    int16_t _kind;                   // 24: 20 small notes, 21 appoggiaturas
    int16_t _reserved26;             // 26
    int16_t _reserved28;             // 28
    int16_t _reserved30;             // 30
    int32_t _graceDurationPercent;   // 32
    int32_t _cutNoteDurationPercent; // 36
    int16_t _borrowFrom;             // 40: 18 the note before, 19 the note after
    int16_t _reserved42;             // 42
};

#pragma pack(pop)

template <> struct RecordLayout<GracePref> {
    using G = GracePref;
    static_assert(sizeof(G) == 44);
    static_assert(offsetof(G, _kind) == 24 && offsetof(G, _reserved26) == 26 &&
                  offsetof(G, _reserved28) == 28 && offsetof(G, _reserved30) == 30 &&
                  offsetof(G, _graceDurationPercent) == 32 && offsetof(G, _cutNoteDurationPercent) == 36 &&
                  offsetof(G, _borrowFrom) == 40 && offsetof(G, _reserved42) == 42);
};
