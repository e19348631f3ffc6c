/*
 * Hands a link to the global check, which fails on null.
 */
#include "store/InternalPointerCNTRL.h"

#include "platform/AssertFailed.h"

void InternalPointerCNTRL::Check(const void* pointer) {
    ::Check(pointer != nullptr, "p", "PointerImplementation", 109);
}
