#pragma once

#include "model/structure/preferences/ClassPreferences.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// Beam thickness, the space between beams and the least distance of a note
// from its beam. Apply sets them for the beam drawing, the hit test of beams
// and beam insertion (NoteSymbolSettings). Record of 36 bytes.
class StangPref : public ClassPreferences {
    PERSISTENT_OBJECT(StangPref);

public:
    StangPref(int32_t beamThickness, int32_t beamSpacing, int32_t beamNoteDistance);
    explicit StangPref(RestoreTag tag) : ClassPreferences(tag) {}

    // A new document's beams: 50 thick, 42 apart, notes at least 300 away.
    static StangPref* NewDocumentRecord() { return new StangPref(50, 42, 300); }

    void Apply() override;

    int32_t GetBeamThickness() const { return _beamThickness; }
    void SetBeamThickness(int32_t thickness) { Store(PACKED_FIELD(_beamThickness), thickness); }
    int32_t GetBeamSpacing() const { return _beamSpacing; }
    void SetBeamSpacing(int32_t spacing) { Store(PACKED_FIELD(_beamSpacing), spacing); }
    int32_t GetBeamNoteDistance() const { return _beamNoteDistance; }
    void SetBeamNoteDistance(int32_t distance) { Store(PACKED_FIELD(_beamNoteDistance), distance); }

private:
    int32_t _beamThickness;    // 24
    int32_t _beamSpacing;      // 28
    int32_t _beamNoteDistance; // 32
};

#pragma pack(pop)

template <> struct RecordLayout<StangPref> {
    static_assert(sizeof(StangPref) == 36);
    static_assert(offsetof(StangPref, _beamThickness) == 24 && offsetof(StangPref, _beamSpacing) == 28 &&
                  offsetof(StangPref, _beamNoteDistance) == 32);
};
