#pragma once

#include "model/structure/preferences/ClassPreferences.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The offsets and curvature of ties. Apply sets the two offsets for the tie
// drawing and note dragging (NoteSymbolSettings); the chord drawing, the tie
// drag and dialog, tie insertion, the MIDI-file import and recording read the
// record. Record of 36 bytes.
class TiePref : public ClassPreferences {
    PERSISTENT_OBJECT(TiePref);

public:
    TiePref(int32_t verticalOffset, int32_t horizontalOffset, int32_t curvature);
    explicit TiePref(RestoreTag tag) : ClassPreferences(tag) {}

    // A new document's ties: offsets 750 and 0, curvature 750.
    static TiePref* NewDocumentRecord() { return new TiePref(750, 0, 750); }

    void Apply() override;

    int32_t GetVerticalOffset() const { return _verticalOffset; }
    void SetVerticalOffset(int32_t offset) { Store(PACKED_FIELD(_verticalOffset), offset); }
    int32_t GetHorizontalOffset() const { return _horizontalOffset; }
    void SetHorizontalOffset(int32_t offset) { Store(PACKED_FIELD(_horizontalOffset), offset); }
    int32_t GetCurvature() const { return _curvature; }
    void SetCurvature(int32_t curvature) { Store(PACKED_FIELD(_curvature), curvature); }

private:
    int32_t _verticalOffset;   // 24
    int32_t _horizontalOffset; // 28
    int32_t _curvature;        // 32
};

#pragma pack(pop)

template <> struct RecordLayout<TiePref> {
    static_assert(sizeof(TiePref) == 36);
    static_assert(offsetof(TiePref, _verticalOffset) == 24 && offsetof(TiePref, _horizontalOffset) == 28 &&
                  offsetof(TiePref, _curvature) == 32);
};
