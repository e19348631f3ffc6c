// Costs of the relation containers between pool objects inside one edit step
// (every link write passes the undo barrier): linking and unlinking 100,000
// children of one double aggregation, and the same with a single aggregation,
// whose removal walks the ring for the predecessor and so grows with the
// number of children.
#include "store/Administrator.h"
#include "store/ClassRegistration.h"
#include "store/DoubleAggregation.h"
#include "store/MemoryManager.h"
#include "store/PointerHooks.h"
#include "store/SingleAggregation.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

#pragma pack(push, 2)
struct Parent {
    Top2<3> singles;
    TopT<Parent, 8, 3> doubles;
};
struct Child {
    Bot2<3> single;
    BotT<Child, 8, 3> doubles;
};
#pragma pack(pop)

Administrator gCreator;
ClassRegistration gParent("Parent", nullptr, &gCreator, sizeof(Parent));
ClassRegistration gChild("Child", nullptr, &gCreator, sizeof(Child));

struct Store {
    Parent* parent;
    std::vector<Child*> children;
};

Store FreshStore(int count) {
    MemoryManager::Shutdown();
    MemoryManager::Instance()->CreateClassTable(150);
    MemoryManager::Instance()->RegisterClass(&gParent);
    MemoryManager::Instance()->RegisterClass(&gChild);
    PointerHooks::Install();
    MemoryManager::Instance()->NewPool(0);
    Store store{static_cast<Parent*>(MemoryManager::Allocate(sizeof(Parent), "Parent")), {}};
    for (int i = 0; i < count; ++i)
        store.children.push_back(static_cast<Child*>(MemoryManager::Allocate(sizeof(Child), "Child")));
    MemoryManager::ResumeRecording();
    return store;
}

// Links every child to the parent and unlinks them all again, in one edit step.
template <class Link, class Unlink> void LinkUnlink(benchmark::State& state, Link link, Unlink unlink) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Store store = FreshStore(count);
        state.ResumeTiming();
        MemoryManager::Instance()->BeginEdit();
        for (Child* child : store.children)
            link(store.parent, child);
        for (Child* child : store.children)
            unlink(child);
        MemoryManager::Instance()->EndEdit();
    }
    state.SetItemsProcessed(state.iterations() * count * 2);
    MemoryManager::Shutdown();
}

void DoubleAggregationLinkUnlink(benchmark::State& state) {
    LinkUnlink(
        state, [](Parent* p, Child* c) { DoubleAggregation<3>::AddLast(&p->doubles, &c->doubles); },
        [](Child* c) { DoubleAggregation<3>::Remove(&c->doubles); });
}
BENCHMARK(DoubleAggregationLinkUnlink)->Arg(100000)->Unit(benchmark::kMillisecond);

void SingleAggregationLinkUnlink(benchmark::State& state) {
    LinkUnlink(
        state, [](Parent* p, Child* c) { SingleAggregation<3>::AddLast(&p->singles, &c->single); },
        [](Child* c) { SingleAggregation<3>::Remove(&c->single); });
}
BENCHMARK(SingleAggregationLinkUnlink)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
