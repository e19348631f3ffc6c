#include "store/IteratorPointerCNTRL.h"

#include "store/AssertFailed.h"

void IteratorPointerCNTRL::Check(const void* pointer) {
    ::Check(pointer != nullptr, "p", "PointerImplementation", 66);
}
