// The hook table installed at start-up and the strategies behind it.
#include "support/StoreFixture.h"

#include "store/InternalPointerCNTRL.h"
#include "store/InternalPointerPDC.h"
#include "store/IteratorPointerCNTRL.h"
#include "store/PointerHooks.h"

#include <typeinfo>

namespace {

class PointerHooksTest : public StoreFixture {};

// Compares the dynamic type behind each slot, not the instance, so slots may share a strategy
// object. The cursors of the pool containers must stay without one, while ring and transient
// cursors have theirs.
TEST_F(PointerHooksTest, InstallFillsTheSlotsOfEveryKindOfField) {
    const std::type_info* pdc = &typeid(InternalPointerPDC);
    const std::type_info* cntrl = &typeid(InternalPointerCNTRL);
    const std::type_info* iteratorCntrl = &typeid(IteratorPointerCNTRL);
    struct Case {
        PointerHook hook;
        const std::type_info* strategy; // null: the slot stays empty
    };
    const Case cases[] = {
        {PointerHook::RingLink, cntrl},
        {PointerHook::RingCursor, iteratorCntrl},
        {PointerHook::WindowRing, cntrl},
        {PointerHook::AggregationNext, pdc},
        {PointerHook::AggregationSource, pdc},
        {PointerHook::AggregationCursor, nullptr},
        {PointerHook::TransientAggregationNext, cntrl},
        {PointerHook::TransientAggregationSource, cntrl},
        {PointerHook::TransientAggregationCursor, iteratorCntrl},
        {PointerHook::DoubleAggregationNext, pdc},
        {PointerHook::DoubleAggregationPrevious, pdc},
        {PointerHook::DoubleAggregationCursor, nullptr},
        {PointerHook::CollectionLink, pdc},
        {PointerHook::CollectionCursor, nullptr},
    };
    // Stops the build when a hook is added without a case here.
    static_assert(std::size(cases) == static_cast<size_t>(PointerHook::Count));
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.hook));
        PointerImplementation* slot = PointerHooks::Slot(test.hook);
        // Empty slots are handled apart, and the other branch tests the pointer first, because
        // typeid of a dereferenced null pointer throws.
        if (!test.strategy)
            EXPECT_EQ(slot, nullptr);
        else
            EXPECT_TRUE(slot && typeid(*slot) == *test.strategy);
    }
}

// Goes through the three conditions in turn: no recording, a null address, and a real address
// inside an open edit. Only the last may create the copy. The link is the first allocation, so the
// first block is the one to watch.
TEST_F(PointerHooksTest, PoolLinkWriteCopiesTheBlockOnlyInsideARecordedStep) {
    void* object = MemoryManager::Allocate(kLinkSize, "Link");
    PointerImplementation* pdc = PointerHooks::Slot(PointerHook::AggregationNext);
    pdc->WillWrite(object); // recording is off
    EXPECT_EQ(Pool().FirstBlock()->_undoCopy, nullptr);

    MemoryManager::ResumeRecording();
    MemoryManager::Instance()->BeginEdit();
    pdc->WillWrite(nullptr); // a null field address is ignored
    EXPECT_EQ(Pool().FirstBlock()->_undoCopy, nullptr);
    // The copy has to exist when WillWrite returns, since the caller changes the field right after
    // it.
    pdc->WillWrite(object);
    EXPECT_NE(Pool().FirstBlock()->_undoCopy, nullptr);
    MemoryManager::Instance()->EndEdit();
}

// Both strategies check the same expression, so only the line tells which of them stopped. The
// calls with a valid address show that the check lets others pass.
TEST(PointerStrategyDeathTest, TransientChecksRefuseNullPointers) {
    InternalPointerCNTRL internal;
    IteratorPointerCNTRL iterator;
    int value = 0;
    internal.Check(&value);
    iterator.Check(&value);
    EXPECT_DEATH(internal.Check(nullptr), AssertionText("p", "PointerImplementation", 109));
    EXPECT_DEATH(iterator.Check(nullptr), AssertionText("p", "PointerImplementation", 66));
}

TEST(PointerStrategyDeathTest, PoolWriteBarrierNeedsACurrentPool) {
    // Drops whatever an earlier test left behind, because a pool that is still current would let
    // the write through.
    MemoryManager::Shutdown();
    PointerHooks::Install();
    int field = 0;
    // The address is valid, so it is the absent pool that ends the process and not the null test.
    EXPECT_DEATH(PointerHooks::WillWrite(PointerHook::AggregationNext, &field),
                 AssertionText("_instance->_currentPool", "MemoryManager", 251));
    MemoryManager::Shutdown();
}

} // namespace
