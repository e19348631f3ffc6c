/*
 * Reverses an object's listed fields in place; running it twice with the same list restores the
 * original bytes.
 */
#include "store/PersistentCreator.h"

#include "store/ByteSwap.h"

void SwapFields(void* object, const FieldSwap* fields, int count) {
    auto* bytes = static_cast<unsigned char*>(object);
    for (int i = 0; i < count; ++i) {
        if (fields[i].width == 4)
            SwapLong(bytes + fields[i].offset);
        else
            SwapShort(bytes + fields[i].offset);
    }
}
