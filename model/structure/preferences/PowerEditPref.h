#pragma once

#include "model/structure/preferences/ClassPreferences.h"

#include <array>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// Nine flags and a value made with every document and read back only by part
// extraction, which copies them. No setter; Apply is empty. Record of 38
// bytes; the value lies at an offset that is not a multiple of four.
class PowerEditPref : public ClassPreferences {
    PERSISTENT_OBJECT(PowerEditPref);

public:
    static constexpr int kFlags = 9;

    PowerEditPref(const std::array<uint8_t, kFlags>& flags, int32_t value);
    explicit PowerEditPref(RestoreTag tag) : ClassPreferences(tag) {}

    // A new document's: every flag 1, the value 1.
    static PowerEditPref* NewDocumentRecord();

#define ZUNA_POWER_EDIT_FLAG(n)                                                                              \
    uint8_t GetFlag##n() const {                                                                             \
        return _flags[n - 1];                                                                                \
    }
    ZUNA_POWER_EDIT_FLAG(1)
    ZUNA_POWER_EDIT_FLAG(2)
    ZUNA_POWER_EDIT_FLAG(3)
    ZUNA_POWER_EDIT_FLAG(4)
    ZUNA_POWER_EDIT_FLAG(5)
    ZUNA_POWER_EDIT_FLAG(6)
    ZUNA_POWER_EDIT_FLAG(7)
    ZUNA_POWER_EDIT_FLAG(8)
    ZUNA_POWER_EDIT_FLAG(9)
#undef ZUNA_POWER_EDIT_FLAG
    int32_t GetValue() const {
        return _value;
    }

private:
    uint8_t _flags[kFlags]; // 24
    uint8_t _reserved33;    // 33
    int32_t _value;         // 34
};

#pragma pack(pop)

template <> struct RecordLayout<PowerEditPref> {
    static_assert(sizeof(PowerEditPref) == 38);
    static_assert(offsetof(PowerEditPref, _flags) == 24 && offsetof(PowerEditPref, _reserved33) == 33 &&
                  offsetof(PowerEditPref, _value) == 34);
};
