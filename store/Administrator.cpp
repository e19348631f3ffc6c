/*
 * Supplies the fallback byte swap, which reports a missing override by flag or assertion.
 */
#include "store/Administrator.h"

#include "platform/AssertFailed.h"

bool* Administrator::_missingSwap = nullptr;

void Administrator::SwapBytes(void* object) {
    if (_missingSwap) {
        *_missingSwap = true;
        return;
    }
    AssertFailed("0", "Persistency", 9);
}
