/*
 * Reads fields from a record's raw bytes by offset, width and sign, and tests them against their
 * legal values.
 */
#include "model/structure/preferences/BoundedField.h"

#include "store/Unaligned.h"

int32_t BoundedField::Read(const void* record, int index) const {
    // Elements lie width bytes apart: offset 64, width 2, index 3 reads at byte 70.
    const auto* at = static_cast<const uint8_t*>(record) + offset + index * width;
    switch (width) {
    case sizeof(int8_t):
        return isSigned ? int32_t(LoadUnaligned<int8_t>(at)) : int32_t(LoadUnaligned<uint8_t>(at));
    case sizeof(int16_t):
        return isSigned ? int32_t(LoadUnaligned<int16_t>(at)) : int32_t(LoadUnaligned<uint16_t>(at));
    default:
        return LoadUnaligned<int32_t>(at);
    }
}

// Stops at the first illegal element; an empty table passes.
bool AllFieldsLegal(const void* record, std::span<const BoundedField> fields) {
    for (const BoundedField& field : fields)
        for (int index = 0; index < field.count; ++index)
            if (!field.values.Holds(field.Read(record, index))) return false;
    return true;
}
