#pragma once

#include "model/notes/Chords.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A chord of grace notes: a Chords that also keeps its playback shares
// (written from the document's "GracePref" by the grace timing update) and
// whether its flag carries a stroke. Registered as "GraceChord", record of
// 40 bytes, virtual-table word at 0.
class GraceChord : public Chords {
    PERSISTENT_OBJECT(GraceChord);

public:
    explicit GraceChord(uint8_t slash = 0) : _slash(slash) {}
    explicit GraceChord(RestoreTag tag) : Chords(tag) {}
    ~GraceChord() override;

    // A new grace chord with the same slash; the timing fields wait for the next update.
    Chords* Clone() override;

    uint8_t GetTiming() const { return _timing; }
    void SetTiming(uint8_t timing) { SetField(this, _timing, timing); }
    int16_t GetMainNotePercent() const { return _mainNotePercent; }
    void SetMainNotePercent(int16_t percent) { SetField(this, _mainNotePercent, percent); }
    int16_t GetGracePercent() const { return _gracePercent; }
    void SetGracePercent(int16_t percent) { SetField(this, _gracePercent, percent); }
    uint8_t GetSlash() const { return _slash; }

private:
    friend struct RecordLayout<GraceChord>;

    uint8_t _timing;          // 32: 0 while playback times the chord from the two shares
    uint8_t _reserved33;      // 33: zero
    int16_t _mainNotePercent; // 34: share of the main note that remains
    int16_t _gracePercent;    // 36: the grace note's share
    uint8_t _slash;           // 38: non-zero: a stroke through the flag
    uint8_t _reserved39;      // 39: zero
};

#pragma pack(pop)

template <> struct RecordLayout<GraceChord> {
    static_assert(sizeof(GraceChord) == 40);
    static_assert(offsetof(GraceChord, _timing) == 32);
    static_assert(offsetof(GraceChord, _reserved33) == 33);
    static_assert(offsetof(GraceChord, _mainNotePercent) == 34);
    static_assert(offsetof(GraceChord, _gracePercent) == 36);
    static_assert(offsetof(GraceChord, _slash) == 38);
    static_assert(offsetof(GraceChord, _reserved39) == 39);
};
