#pragma once

#include "model/structure/preferences/LegalValues.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

// One field of a preference record whose values a loaded document is checked
// against, as the record's table lists it: its name, where it lies in the
// record (offset and width in bytes, signed or not), how many such fields
// follow one another (an array, each element with the same values) and the
// values each may hold. A record whose field holds any other value is refused
// with its document: the drawing and the editing divide by such fields or
// choose among kinds by them.
struct BoundedField {
    const char* name;
    uint16_t offset;
    uint8_t width;
    bool isSigned;
    uint8_t count;
    LegalValues values;

    // The value of the field (element `index` of an array) in the record's bytes.
    int32_t Read(const void* record, int index = 0) const;
};

// True when every bounded field of the record holds one of its values.
bool AllFieldsLegal(const void* record, std::span<const BoundedField> fields);

// A bounded field of record class R: the member's offset, width, sign and
// element count come from its declaration, so that the table beside the record
// cannot disagree with it. Written inside a member of R (the fields are private).
#define BOUNDED_FIELD(R, member, label, ...)                                                                 \
    BoundedField {                                                                                           \
        label, uint16_t(offsetof(R, member)),                                                                \
            uint8_t(sizeof(std::remove_all_extents_t<decltype(R::member)>)),                                 \
            std::is_signed_v<std::remove_all_extents_t<decltype(R::member)>>,                                \
            uint8_t(std::max<size_t>(1, std::extent_v<decltype(R::member)>)), LegalValues {                  \
            __VA_ARGS__                                                                                      \
        }                                                                                                    \
    }
