/*
 * Checks how the one MemoryManager looks after its pools: which pool is current, where allocations
 * go and which Document is the root. The death tests need a manager in a known state, so they shut
 * it down first and build it up step by step; the pool tests get theirs from StoreFixture.
 */
#include "support/StoreFixture.h"

TEST(MemoryManagerDeathTest, CallsBeforeAPoolExistEndTheProcess) {
    MemoryManager::Shutdown();
    EXPECT_DEATH(MemoryManager::Allocate(10, "Document"), "_instance, file MemoryManager, line 85");
    // Creates the manager but no pool, so from here on the failing check is the one on
    // _currentPool instead of _instance.
    MemoryManager::Instance();
    EXPECT_DEATH(MemoryManager::Instance()->SetCurrentPool(nullptr),
                 "_instance->_currentPool, file MemoryManager, line 244");
    EXPECT_DEATH(MemoryManager::Free(nullptr), "_instance->_currentPool, file MemoryManager, line 97");
    EXPECT_DEATH(MemoryManager::Instance()->BeginEdit(),
                 "_instance->_currentPool, file MemoryManager, line 111");
    MemoryManager::Shutdown();
}

TEST(MemoryManagerTest, RecordingSwitchesWithoutManagerDoNothing) {
    MemoryManager::Shutdown();
    MemoryManager::SuspendRecording();
    MemoryManager::ResumeRecording();
    // Reads the field directly, because Instance() would create the manager whose absence is being
    // checked.
    EXPECT_EQ(MemoryManager::_instance, nullptr);
}

class MemoryManagerPoolTest : public StoreFixture {};

TEST_F(MemoryManagerPoolTest, LastDocumentAllocatedBecomesRoot) {
    void* first = MemoryManager::Allocate(kDocumentSize, "Document");
    EXPECT_EQ(Pool().RootDocument(), first);
    void* second = MemoryManager::Allocate(kDocumentSize, "Document");
    EXPECT_EQ(Pool().RootDocument(), second);
    // An object of another class leaves the root as it is.
    MemoryManager::Allocate(kLinkSize, "Link");
    EXPECT_EQ(Pool().RootDocument(), second);
}

TEST_F(MemoryManagerPoolTest, NewPoolBecomesCurrentAndPoolsSwitch) {
    MemoryManager& manager = *MemoryManager::Instance();
    NewMemoryPool* first = manager.CurrentPool();
    NewMemoryPool* second = manager.NewPool(0);
    EXPECT_EQ(manager.CurrentPool(), second);
    void* inSecond = MemoryManager::Allocate(kLinkSize, "Link");
    manager.SetCurrentPool(first);
    void* inFirst = MemoryManager::Allocate(kLinkSize, "Link");
    EXPECT_NE(first->BlockOf(inFirst), nullptr);
    EXPECT_EQ(first->BlockOf(inSecond), nullptr);
    EXPECT_NE(second->BlockOf(inSecond), nullptr);
}

TEST_F(MemoryManagerPoolTest, DeletingTheCurrentPoolLeavesNoDanglingPool) {
    MemoryManager& manager = *MemoryManager::Instance();
    NewMemoryPool* first = manager.CurrentPool();
    NewMemoryPool* second = manager.NewPool(0);
    manager.SetCurrentPool(first);
    manager.DeletePool(second); // not current: unchanged
    EXPECT_EQ(manager.CurrentPool(), first);
    // NewPool makes the third pool current, so deleting it takes the other path from the deletion
    // above.
    NewMemoryPool* third = manager.NewPool(0);
    manager.DeletePool(third); // current: the remaining pool takes over
    EXPECT_EQ(manager.CurrentPool(), first);
    manager.DeletePool(first);
    EXPECT_EQ(manager.CurrentPoolOrNull(), nullptr);
    EXPECT_TRUE(manager.Pools().empty());
}
