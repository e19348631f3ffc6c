// libFuzzer target for the document-file reader. Every input is loaded into a
// growing pool and into a pool of small blocks (so that files of several
// blocks stay small). A refused file must leave the pool empty; an accepted
// one must save, load again, and after that first save the file must be a
// fixed point of save and load.

#include "store/file_support/FileTestClasses.h"

#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "store/ObjectFile.h"

#include <cstdint>
#include <vector>

namespace {

MemoryManager& Manager() {
    return *MemoryManager::Instance();
}

// Loads the bytes into a new pool of the given size; null (and the pool gone) when refused.
NewMemoryPool* LoadInto(uint32_t poolSize, std::vector<uint8_t> bytes) {
    NewMemoryPool* pool = Manager().NewPool(poolSize);
    ObjectFile file(std::move(bytes));
    LoadResult result = Manager().Load(file);
    if (result == LoadResult::Loaded) return pool;
    if (!pool->IsEmpty() || pool->BlockCount() != 1 || !FileTestLog().calls.empty()) __builtin_trap();
    Manager().DeletePool(pool);
    return nullptr;
}

std::vector<uint8_t> SaveOf(NewMemoryPool* pool) {
    Manager().SetCurrentPool(pool);
    ObjectFile file;
    if (Manager().Save(file) != SaveResult::Saved) __builtin_trap();
    return file.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        RegisterFileTestClasses(TestPointerFields::On);
        return true;
    }();
    (void)registered;
    for (uint32_t poolSize : {0u, 200u}) {
        NewMemoryPool* first = LoadInto(poolSize, std::vector<uint8_t>(data, data + size));
        FileTestLog().calls.clear();
        if (!first) continue;
        std::vector<uint8_t> saved = SaveOf(first);
        NewMemoryPool* second = LoadInto(poolSize, saved);
        if (!second) __builtin_trap();
        std::vector<uint8_t> again = SaveOf(second);
        NewMemoryPool* third = LoadInto(poolSize, again);
        if (!third || SaveOf(third) != again) __builtin_trap();
        FileTestLog().calls.clear();
        for (NewMemoryPool* pool : {third, second, first})
            Manager().DeletePool(pool);
    }
    return 0;
}
