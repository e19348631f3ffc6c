#include "store/MemoryManager.h"
#include "store/PersistentClasses.h"
#include "store/PointerHooks.h"

#include <cstdio>

// The editor's start-up. The object store is brought up as the full program
// does; the windows of the editor are not part of this build yet, so the
// program says so and stops with a failure status rather than pretend to run.
int main() {
    MemoryManager::Instance();
    RegisterPersistentClasses();
    PointerHooks::Install();
    std::fprintf(stderr, "zuna: the editor's windows are not available in this build yet\n");
    MemoryManager::Shutdown();
    return 1;
}
