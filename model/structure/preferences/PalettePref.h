#pragma once

#include "model/structure/preferences/ClassPreferences.h"

#include <array>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// Ten (x, y) pairs kept with the document, in the order of the program-wide
// palette positions (clefs, articulations, notes, general, dynamics, text,
// counter, symbols 1 to 3). Set by construction only: no accessor, an empty
// Apply, and part extraction does not copy it. Record of 64 bytes.
class PalettePref : public ClassPreferences {
    PERSISTENT_OBJECT(PalettePref);

public:
    static constexpr int kValues = 20;

    explicit PalettePref(const std::array<int16_t, kValues>& values);
    explicit PalettePref(RestoreTag tag) : ClassPreferences(tag) {}

    static PalettePref* NewDocumentRecord();

private:
    int16_t _values[kValues]; // 24
};

#pragma pack(pop)

template <> struct RecordLayout<PalettePref> {
    static_assert(sizeof(PalettePref) == 64);
    static_assert(offsetof(PalettePref, _values) == 24);
};
