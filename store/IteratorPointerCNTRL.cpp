/*
 * Hands a cursor's pointer to the global check, which fails on null.
 */
#include "store/IteratorPointerCNTRL.h"

#include "platform/AssertFailed.h"

void IteratorPointerCNTRL::Check(const void* pointer) {
    ::Check(pointer != nullptr, "p", "PointerImplementation", 66);
}
