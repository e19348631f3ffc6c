#pragma once

#include "store/Administrator.h"

#include <cstdint>
#include <new>
#include <type_traits>

// Tag of the constructor that restores the virtual-table words of a loaded
// object: run with placement new over the loaded bytes, it writes the
// virtual-table words of the class and its bases and no field. Every
// polymorphic persistent class and each of its bases has one:
//   explicit Note(RestoreTag tag) : GenericNote(tag) {}
// It initialises no field and no member has a default initialiser, so the
// loaded values stay as they are.
struct RestoreTag {};
inline constexpr RestoreTag kRestoreTag{};

// One stored multi-byte field of a class: its byte offset and width (2 or 4).
// A class's list of them is the authoritative list of its multi-byte fields:
// it is what the byte-order conversion of the interchange file reverses.
struct FieldSwap {
    uint16_t offset;
    uint8_t width;
};
constexpr FieldSwap Word16(uint16_t offset) {
    return {offset, 2};
}
constexpr FieldSwap Word32(uint16_t offset) {
    return {offset, 4};
}

// Reverses the byte order of the listed fields of the object in place.
void SwapFields(void* object, const FieldSwap* fields, int count);

// The Creator of persistent class C, in the eight slots of Administrator:
//   0 returns null (no object is made through its Creator);
//   1 after loading, calls C::AfterLoad() when C has one;
//   2 restores C's virtual-table words through C's RestoreTag constructor (a
//     class without virtual table has nothing to restore);
//   3, 5, 6 nothing;
//   4 calls C::Apply() when C has one (the preference records);
//   7 reverses the byte order of the class's listed multi-byte fields;
// and, outside the slots, clears the run-time fields of a record about to be
// written through C::ClearRunTimeFields(copy) when C has one.
// Every slot does nothing for a null object. A class whose Creator needs more
// (a font that rebuilds its port font in slot 5) derives from this one.
template <class C> class PersistentCreator : public Administrator {
public:
    template <int n>
    constexpr explicit PersistentCreator(const FieldSwap (&swaps)[n]) : _swaps(swaps), _swapCount(n) {}

    void AfterLoad(void* object) override {
        if constexpr (requires(C & c) { c.AfterLoad(); })
            if (object) static_cast<C*>(object)->AfterLoad();
    }
    void RestoreVirtualTables(void* object) override {
        if constexpr (std::is_polymorphic_v<C>)
            if (object) ::new (object) C(kRestoreTag);
    }
    void Slot4(void* object) override {
        if constexpr (requires(C & c) { c.Apply(); })
            if (object) static_cast<C*>(object)->Apply();
    }
    void SwapBytes(void* object) override {
        if (object) SwapFields(object, _swaps, _swapCount);
    }
    void ClearRunTimeFields(void* copy) override {
        if constexpr (requires { C::ClearRunTimeFields(copy); })
            if (copy) C::ClearRunTimeFields(copy);
    }

private:
    const FieldSwap* _swaps;
    int _swapCount;
};
