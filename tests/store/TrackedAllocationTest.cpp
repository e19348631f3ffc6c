/*
 * Checks the linked list of allocation records first, then the routines that allocate and release
 * memory through it. The list tests use a local registry and the addresses of stack variables,
 * which works because Add and Remove handle records and not the memory itself. The later tests
 * share the global registry, so they look for their own block with Contains and do not expect an
 * empty list. Releases that must stop the process run as death tests in a child process.
 */
#include "store/TrackedAllocation.h"
#include "store/DebugMemory.h"

#include <gtest/gtest.h>

#include <cstring>

// If the tail still pointed at the removed record, the third one would be attached to that and
// never be reached from the head.
TEST(DebugMemoryTest, RemovingTailMakesPredecessorTheTail) {
    DebugMemory registry;
    int a, b, c;
    registry.Add(&a, "first", 1);
    registry.Add(&b, "second", 2);
    registry.Remove(&b);
    EXPECT_EQ(registry.Tail()->_address, &a);
    registry.Add(&c, "third", 3);
    EXPECT_EQ(registry.Head()->_next->_address, &c);
    EXPECT_EQ(registry.Tail()->_address, &c);
    EXPECT_STREQ(registry.Head()->_file, "first");
}

// Both ends must become null. A stale tail would make the next Add append to a removed record and
// leave the head empty.
TEST(DebugMemoryTest, RemovingOnlyRecordEmptiesRegistry) {
    DebugMemory registry;
    int a, b;
    registry.Add(&a, "only", 1);
    registry.Remove(&a);
    EXPECT_EQ(registry.Head(), nullptr);
    EXPECT_EQ(registry.Tail(), nullptr);
    registry.Add(&b, "next", 2);
    EXPECT_EQ(registry.Head(), registry.Tail());
}

TEST(DebugMemoryTest, RemovingFromMiddleKeepsOrder) {
    DebugMemory registry;
    int a, b, c;
    registry.Add(&a, "a", 1);
    registry.Add(&b, "b", 2);
    registry.Add(&c, "c", 3);
    registry.Remove(&b);
    EXPECT_EQ(registry.Head()->_address, &a);
    EXPECT_EQ(registry.Head()->_next->_address, &c);
    EXPECT_TRUE(registry.Contains(&c));
    EXPECT_FALSE(registry.Contains(&b));
}

// New records go to the tail, so the tail describes this block as long as nothing else is
// allocated in between.
TEST(TrackedAllocationTest, RecordsFileAndLineUntilReleased) {
    void* block = TrackedNew(24, "NewMemoryPool", 148);
    ASSERT_NE(DebugMemory::Global(), nullptr);
    EXPECT_TRUE(DebugMemory::Global()->Contains(block));
    EXPECT_STREQ(DebugMemory::Global()->Tail()->_file, "NewMemoryPool");
    EXPECT_EQ(DebugMemory::Global()->Tail()->_line, 148);
    TrackedDeleteArray(block);
    EXPECT_FALSE(DebugMemory::Global()->Contains(block));
}

TEST(TrackedAllocationTest, GlobalAllocationIsZeroed) {
    auto* bytes = static_cast<unsigned char*>(TrackedGlobalAlloc(kGlobalZeroInit, 64, "test", 1));
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(bytes[i], 0);
    EXPECT_EQ(TrackedGlobalFree(bytes), 0);
}

// The first two arguments go into the record and the rest to the constructor, so 7 becomes value.
// The counter is static because a local struct cannot use its function's automatic variables.
TEST(TrackedAllocationTest, TrackedObjectsAreConstructedAndDestroyed) {
    static int destroyed = 0;
    struct Probe {
        int value;
        explicit Probe(int v) : value(v) {}
        ~Probe() { ++destroyed; }
    };
    Probe* probe = TrackedCreate<Probe>("test", 2, 7);
    EXPECT_EQ(probe->value, 7);
    TrackedDelete(probe);
    EXPECT_EQ(destroyed, 1);
}

// The routines differ in where they read the next pointer, at byte 4 or byte 6, and in what they
// do with the caller's pointer. Looking up the second element shows that the link was followed,
// since only the first is passed in.
TEST(TrackedAllocationTest, ListReleasesFollowTheirNextFields) {
    // Three chains of two elements, linked through the word each routine reads.
    auto make = [](std::size_t nextOffset) {
        // The second element is made first so that its address can be stored in the other. Its
        // zeroed bytes give the null next that ends the chain.
        void* second = TrackedNewArray(16, "test", 1);
        std::memset(second, 0, 16);
        void* first = TrackedNewArray(16, "test", 2);
        std::memset(first, 0, 16);
        // Copied bytewise because offset 6 is not aligned for a pointer.
        std::memcpy(static_cast<char*>(first) + nextOffset, &second, sizeof second);
        return std::make_pair(first, second);
    };
    auto list = make(4);
    void* head = list.first;
    // Takes the address of the head and sets it to null, unlike the two routines below.
    FreeTrackedList(&head);
    EXPECT_EQ(head, nullptr);
    EXPECT_FALSE(DebugMemory::Global()->Contains(list.second));

    auto chain = make(6);
    FreeTrackedChain(chain.first);
    EXPECT_FALSE(DebugMemory::Global()->Contains(chain.second));

    auto nodes = make(4);
    void* keep = nodes.first;
    FreeTrackedNodes(keep);
    // The caller's pointer keeps its old value although the memory is gone, so it can be compared
    // here but not followed.
    EXPECT_EQ(keep, nodes.first);
    EXPECT_FALSE(DebugMemory::Global()->Contains(nodes.second));
}

// The first release removes the record, so the second finds none for that address and stops.
TEST(TrackedAllocationDeathTest, DoubleReleaseEndsTheProcess) {
    EXPECT_DEATH(
        {
            void* block = TrackedNew(8, "test", 1);
            TrackedDeleteArray(block);
            TrackedDeleteArray(block);
        },
        "0, file DebugMemory, line 136");
}

TEST(TrackedAllocationDeathTest, NullReleasesEndTheProcess) {
    EXPECT_DEATH(TrackedDeleteArray(nullptr), "ptr, file globals, line 536");
    EXPECT_DEATH(TrackedGlobalFree(nullptr), "hGlob, file globals, line 551");
    // The cast gives the template a pointer type to deduce, which a bare nullptr would not.
    EXPECT_DEATH(TrackedDelete(static_cast<int*>(nullptr)), "ptr, file DebugMemory, line 162");
}

// The block comes from malloc and has no record. Its release must neither fail for that nor create
// a registry: exit code 3 reports that there is still none, 4 that one appeared.
TEST(TrackedAllocationDeathTest, ReleaseBeforeAnyRegistryFreesWithoutLookup) {
    // In a fresh process no registry exists until the first tracked allocation.
    EXPECT_EXIT(
        {
            DebugMemory::DestroyGlobal();
            void* block = std::malloc(4);
            TrackedDeleteArray(block);
            std::exit(DebugMemory::Global() == nullptr ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
}
