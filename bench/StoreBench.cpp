// Costs of the object store: allocation and release of many small objects in
// one pool, and an edit step over objects spread across many blocks followed
// by undo and redo.
#include "store/Administrator.h"
#include "store/ClassRegistration.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

Administrator gCreator;
ClassRegistration gSmall("Small", nullptr, &gCreator, 16);
ClassRegistration gLarge("Large", nullptr, &gCreator, 1000);

// Drops whatever store the previous run left and builds one with a single new pool and the two
// classes whose names the benchmarks pass to Allocate.
void FreshStore() {
    MemoryManager::Shutdown();
    MemoryManager::Instance()->CreateClassTable(150);
    MemoryManager::Instance()->RegisterClass(&gSmall);
    MemoryManager::Instance()->RegisterClass(&gLarge);
    MemoryManager::Instance()->NewPool(0);
}

// The store is rebuilt with the clock stopped, so that only the two loops over the objects are
// timed and each iteration starts on a fresh pool.
void AllocateAndRelease100k(benchmark::State& state) {
    constexpr int kCount = 100000;
    std::vector<void*> objects(kCount);
    for (auto _ : state) {
        state.PauseTiming();
        FreshStore();
        state.ResumeTiming();
        for (void*& object : objects)
            object = MemoryManager::Allocate(16, "Small");
        for (void* object : objects)
            MemoryManager::Free(object);
    }
    // Each object counts twice, once allocated and once freed: 200,000 items per iteration.
    state.SetItemsProcessed(state.iterations() * kCount * 2);
    MemoryManager::Shutdown();
}
BENCHMARK(AllocateAndRelease100k)->Unit(benchmark::kMillisecond);

void EditStepUndoRedo(benchmark::State& state) {
    constexpr int kTouched = 1000;
    FreshStore();
    std::vector<void*> objects;
    for (int i = 0; i < kTouched * 10; ++i)
        objects.push_back(MemoryManager::Allocate(1000, "Large"));
    MemoryManager::ResumeRecording();
    MemoryManager& manager = *MemoryManager::Instance();
    for (auto _ : state) {
        manager.BeginEdit();
        for (int i = 0; i < kTouched; ++i) {
            // Every tenth of the 10,000 objects, at indices 0, 10 .. 9990, so that the 1000 edits
            // are scattered over the allocations rather than packed at their start.
            void* object = objects[i * 10];
            MemoryManager::Touch(object);
            static_cast<int*>(object)[0] += 1;
        }
        manager.EndEdit();
        // Redo puts back what Undo took away, so the next iteration begins with this edit applied.
        manager.Undo();
        manager.Redo();
    }
    // Read before Shutdown, while the pool still exists.
    state.counters["blocks"] = MemoryManager::Instance()->CurrentPool()->BlockCount();
    state.SetItemsProcessed(state.iterations() * kTouched);
    MemoryManager::Shutdown();
}
BENCHMARK(EditStepUndoRedo)->Unit(benchmark::kMillisecond);

} // namespace
