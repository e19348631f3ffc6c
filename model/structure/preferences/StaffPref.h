#pragma once

#include "model/structure/preferences/ClassPreferences.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The two choices of the staff-attributes dialog that extend a staff's size or
// distance to all staves. Its command stores them and passes them to the staff
// operation. Apply is empty. Record of 28 bytes.
class StaffPref : public ClassPreferences {
    PERSISTENT_OBJECT(StaffPref);

public:
    StaffPref(int16_t sameSize, int16_t sameDistance);
    explicit StaffPref(RestoreTag tag) : ClassPreferences(tag) {}

    static StaffPref* NewDocumentRecord() { return new StaffPref(0, 0); }

    int16_t GetSameSize() const { return _sameSize; }
    void SetSameSize(int32_t flag) { Store(PACKED_FIELD(_sameSize), flag); }
    int16_t GetSameDistance() const { return _sameDistance; }
    void SetSameDistance(int32_t flag) { Store(PACKED_FIELD(_sameDistance), flag); }

private:
    int16_t _sameSize;     // 24
    int16_t _sameDistance; // 26
};

#pragma pack(pop)

template <> struct RecordLayout<StaffPref> {
    static_assert(sizeof(StaffPref) == 28);
    static_assert(offsetof(StaffPref, _sameSize) == 24 && offsetof(StaffPref, _sameDistance) == 26);
};
