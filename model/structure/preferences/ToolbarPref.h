#pragma once

#include "model/structure/preferences/ClassPreferences.h"

#include <array>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The user toolbar's eight action codes as a document was made with them. The
// buttons themselves belong to the user and live among the program-wide
// settings: the button accessors read and write those (a setter touches the
// record first), so changing a button changes it for every open document
// while the record's own codes stay as they were made. Apply is empty.
// Record of 40 bytes.
class ToolbarPref : public ClassPreferences {
    PERSISTENT_OBJECT(ToolbarPref);

public:
    static constexpr int kButtons = 8;

    explicit ToolbarPref(const std::array<int16_t, kButtons>& codes);
    explicit ToolbarPref(RestoreTag tag) : ClassPreferences(tag) {}

    // A new document's codes: 6002, 6003, 6004, 7024, 8001, 8002, 8004, 9007.
    static ToolbarPref* NewDocumentRecord();

#define ZUNA_TOOLBAR_BUTTON(n)                                                                               \
    int16_t GetButton##n() const {                                                                           \
        return GetButton(n);                                                                                 \
    }                                                                                                        \
    void SetButton##n(int32_t code) {                                                                        \
        SetButton(n, code);                                                                                  \
    }
    ZUNA_TOOLBAR_BUTTON(1)
    ZUNA_TOOLBAR_BUTTON(2)
    ZUNA_TOOLBAR_BUTTON(3)
    ZUNA_TOOLBAR_BUTTON(4)
    ZUNA_TOOLBAR_BUTTON(5)
    ZUNA_TOOLBAR_BUTTON(6)
    ZUNA_TOOLBAR_BUTTON(7)
    ZUNA_TOOLBAR_BUTTON(8)
#undef ZUNA_TOOLBAR_BUTTON

private:
    int16_t GetButton(int button) const;
    void SetButton(int button, int32_t code);

    int16_t _codes[kButtons]; // 24: as made; read by nothing
};

#pragma pack(pop)

template <> struct RecordLayout<ToolbarPref> {
    static_assert(sizeof(ToolbarPref) == 40);
    static_assert(offsetof(ToolbarPref, _codes) == 24);
};
