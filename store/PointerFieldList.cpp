#include "store/PointerFieldList.h"

#include "platform/AssertFailed.h"

int32_t PointerFieldList::At(int i) const {
    Check(i < _size, "i < size", "Persistency", 7);
    return _offsets[i];
}
