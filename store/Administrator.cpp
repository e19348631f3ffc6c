#include "store/Administrator.h"

#include "store/AssertFailed.h"

void Administrator::SwapBytes(void* object) {
    AssertFailed("0", "Persistency", 9);
}
