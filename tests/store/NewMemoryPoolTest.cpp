#include "support/StoreFixture.h"

#include "store/PoolLayout.h"
#include "store/Unaligned.h"
#include "support/PackedValue.h"

#include <cstring>
#include <set>
#include <vector>

namespace {

class NewMemoryPoolTest : public StoreFixture {};

int16_t HeaderInNewMemoryPoolTest(const void* object) {
    return NewMemoryPool::HeaderOf(object);
}

uint32_t ChunkOf(const void* object, NewMemoryPool& pool) {
    int16_t header = HeaderInNewMemoryPoolTest(object);
    return header < 0 ? static_cast<uint32_t>(12 - header) : ObjectChunkSize(pool.SizeOf(object));
}

} // namespace

TEST_F(NewMemoryPoolTest, ChunkSizesRoundUpToTenBytes) {
    struct Case {
        int32_t size;
        uint32_t chunk;
    } cases[] = {{8, 10}, {9, 20}, {18, 20}, {19, 30}, {40, 50}};
    for (const Case& c : cases) {
        std::string name = "Size" + std::to_string(c.size);
        RegisterSized(name.c_str(), c.size);
        uint32_t before = Pool().FreeBytes();
        void* object = MemoryManager::Allocate(c.size, name.c_str());
        EXPECT_EQ(before - Pool().FreeBytes(), c.chunk) << c.size;
        EXPECT_EQ(ChunkOf(object, Pool()), c.chunk);
        EXPECT_EQ((reinterpret_cast<uintptr_t>(object) - 2 -
                   reinterpret_cast<uintptr_t>(Pool().BlockStart(Pool().FirstBlock()))) %
                      10,
                  0u);
    }
}

TEST_F(NewMemoryPoolTest, RawBlocksCarryNegativeHeadersAndTenZeroBytes) {
    void* raw = MemoryManager::AllocateRaw(1);
    EXPECT_EQ(HeaderInNewMemoryPoolTest(raw), -8);
    EXPECT_EQ(Pool().SizeOf(raw), 18u);
    void* big = MemoryManager::AllocateRaw(25);
    EXPECT_EQ(HeaderInNewMemoryPoolTest(big), 12 - 40);
    std::memset(big, 0x55, 25);
    const auto* tail = static_cast<const unsigned char*>(big) + 28;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(tail[i], 0);
}

TEST_F(NewMemoryPoolTest, SizeLimits) {
    RegisterSized("Largest", 31999);
    EXPECT_NE(Pool().Allocate(31999, "Largest"), nullptr);
    EXPECT_EQ(Pool().Allocate(32000, "Largest"), nullptr);
    EXPECT_NE(Pool().AllocateRaw(31989), nullptr);
    EXPECT_EQ(Pool().AllocateRaw(31990), nullptr);
}

TEST_F(NewMemoryPoolTest, NewObjectsAreZeroed) {
    MemoryManager::Allocate(kDocumentSize, "Document"); // keeps the block alive
    auto* link = static_cast<unsigned char*>(MemoryManager::Allocate(kLinkSize, "Link"));
    std::memset(link, 0xAA, kLinkSize);
    std::memset(link + 4, 0, 8);
    MemoryManager::Free(link);
    auto* again = static_cast<unsigned char*>(MemoryManager::Allocate(kLinkSize, "Link"));
    ASSERT_EQ(again, link);
    for (int i = 0; i < kLinkSize; ++i)
        EXPECT_EQ(again[i], 0);
}

TEST_F(NewMemoryPoolTest, ExactHoleIsUsedWholeAndLargerHoleIsSplit) {
    RegisterSized("Size18", 18); // chunk 20
    RegisterSized("Size28", 28); // chunk 30
    void* a = MemoryManager::Allocate(28, "Size28");
    void* b = MemoryManager::Allocate(18, "Size18");
    MemoryManager::Allocate(18, "Size18");
    MemoryManager::Free(a); // a 30-byte hole before b
    Hole* head = Pool().FirstBlock()->_firstHole;
    ASSERT_EQ(reinterpret_cast<char*>(head), static_cast<char*>(a) - 2);
    EXPECT_EQ(PackedValue(head->_size), 30u);

    void* c = MemoryManager::Allocate(18, "Size18"); // 30 -> 20 + a 10-byte hole
    EXPECT_EQ(c, a);
    head = Pool().FirstBlock()->_firstHole;
    EXPECT_EQ(reinterpret_cast<char*>(head), static_cast<char*>(a) + 18);
    EXPECT_EQ(PackedValue(head->_size), 10u);

    MemoryManager::Free(c); // 30-byte hole again (coalesced with the 10-byte rest)
    EXPECT_EQ(PackedValue(Pool().FirstBlock()->_firstHole->_size), 30u);
    void* d = MemoryManager::Allocate(28, "Size28"); // exact fit: the hole leaves the list
    EXPECT_EQ(d, a);
    EXPECT_NE(reinterpret_cast<char*>(Pool().FirstBlock()->_firstHole), static_cast<char*>(a) - 2);
    (void)b;
}

TEST_F(NewMemoryPoolTest, ReleaseCoalescesWithBothNeighbours) {
    RegisterSized("Size18", 18);
    void* objects[4];
    for (void*& o : objects)
        o = MemoryManager::Allocate(18, "Size18");
    MemoryManager::Free(objects[0]);
    MemoryManager::Free(objects[2]);
    MemoryManager::Free(objects[1]); // joins the holes on both sides
    Hole* head = Pool().FirstBlock()->_firstHole;
    EXPECT_EQ(reinterpret_cast<char*>(head), static_cast<char*>(objects[0]) - 2);
    EXPECT_EQ(PackedValue(head->_size), 60u);
}

TEST_F(NewMemoryPoolTest, ReleasingLastObjectFlagsBlockReleased) {
    uint32_t capacity = Pool().Capacity();
    void* object = MemoryManager::Allocate(kLinkSize, "Link");
    MemoryManager::Free(object);
    BlockTrailer* block = Pool().FirstBlock();
    EXPECT_EQ(block->_released, 1);
    EXPECT_EQ(block->_firstHole, nullptr);
    EXPECT_EQ(Pool().Capacity(), capacity - 150000);
    EXPECT_EQ(Pool().BlockCount(), 1); // still linked until the next step
    MemoryManager::Instance()->BeginEdit();
    EXPECT_EQ(Pool().BlockCount(), 1) << "the step has changed nothing yet";
    Pool().StartPendingStep(); // its first change
    EXPECT_EQ(Pool().BlockCount(), 0);
    MemoryManager::Instance()->EndEdit();
    EXPECT_NE(MemoryManager::Allocate(kLinkSize, "Link"), nullptr);
    EXPECT_EQ(Pool().BlockCount(), 1);
}

TEST_F(NewMemoryPoolTest, ReleasingLinkedObjectIsInvalid) {
    auto* link = static_cast<void**>(MemoryManager::Allocate(kLinkSize, "Link"));
    StoreUnaligned(link + 2, static_cast<void*>(link)); // the field at offset 8
    EXPECT_DEATH(MemoryManager::Free(link), "Invalid_deallocation, file NewMemoryPool, line 483");
}

TEST_F(NewMemoryPoolTest, ReleasingForeignOrFreedAddressEndsTheProcess) {
    int foreign = 0;
    EXPECT_DEATH(MemoryManager::Free(&foreign), "0, file NewMemoryPool, line 450");
    void* a = MemoryManager::Allocate(kLinkSize, "Link");
    MemoryManager::Allocate(kLinkSize, "Link");
    MemoryManager::Free(a);
    EXPECT_DEATH(MemoryManager::Free(a), "mi, file NewMemoryPool, line 475");
}

// The ring follows the order in which the pool made its blocks, whatever
// addresses the allocator gave them (CTest runs the store's tests once more
// with blocks handed out downwards): the first objects fill the first block
// made, the last ones the last block.
TEST_F(NewMemoryPoolTest, BlocksStayInTheOrderOfMaking) {
    RegisterSized("Big", 30000);
    std::vector<uint8_t*> objects;
    for (int i = 0; i < 12; ++i)
        objects.push_back(static_cast<uint8_t*>(MemoryManager::Allocate(30000, "Big")));
    EXPECT_GE(Pool().BlockCount(), 3);
    const auto holds = [this](BlockTrailer* block, const uint8_t* object) {
        return object >= Pool().BlockStart(block) && object < reinterpret_cast<uint8_t*>(block);
    };
    EXPECT_TRUE(holds(Pool().FirstBlock(), objects.front()));
    EXPECT_TRUE(holds(Pool().LastBlock(), objects.back()));
    BlockTrailer* block = Pool().FirstBlock();
    for (int i = 1; i < Pool().BlockCount(); ++i) {
        EXPECT_LT(block->_ordinal, block->_next->_ordinal);
        EXPECT_EQ(block->_next->_previous, block);
        block = block->_next;
    }
    EXPECT_EQ(block, Pool().LastBlock());
    EXPECT_EQ(block->_next, Pool().FirstBlock());
    EXPECT_EQ(Pool().Capacity(), static_cast<uint32_t>(Pool().BlockCount()) * 150000u);
}

// The room first fit gives: the first hole, blocks in ring order and holes
// in list order, that holds the chunk; null when a new block is needed.
void* FirstFitRoom(NewMemoryPool& pool, uint32_t chunk) {
    BlockTrailer* block = pool.FirstBlock();
    do {
        if (!block->_released)
            for (Hole* hole = block->_firstHole; hole; hole = hole->_next)
                if (PackedValue(hole->_size) >= chunk) return reinterpret_cast<char*>(hole) + 2;
        block = block->_next;
    } while (block != pool.FirstBlock());
    return nullptr;
}

// However the search for room starts, every object lands where a walk from
// the first block finds room: blocks filled with objects of several sizes,
// then objects freed all over them and made again.
TEST_F(NewMemoryPoolTest, RoomIsFoundFirstFitThroughAllocationsAndFrees) {
    const std::pair<const char*, int32_t> kinds[] = {
        {"Size18", 18}, {"Size28", 28}, {"Size98", 98}, {"Size198", 198}};
    for (const auto& [name, size] : kinds)
        RegisterSized(name, size);
    std::vector<void*> live;
    uint32_t seed = 7;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    int checked = 0;
    // First the blocks fill, then objects all over them are freed and made.
    for (int step = 0; step < 8000; ++step) {
        if (step >= 4000 && next(100) < 50) {
            const std::size_t i = next(uint32_t(live.size()));
            MemoryManager::Free(live[i]);
            live.erase(live.begin() + long(i));
            continue;
        }
        const auto& [name, size] = kinds[next(4)];
        void* expected = FirstFitRoom(Pool(), ObjectChunkSize(uint32_t(size)));
        void* object = MemoryManager::Allocate(size, name);
        if (expected) {
            ASSERT_EQ(object, expected) << "step " << step;
            ++checked;
        }
        live.push_back(object);
    }
    EXPECT_GE(Pool().BlockCount(), 3);
    EXPECT_GT(checked, 5000);
}

TEST_F(NewMemoryPoolTest, ChunkWalkVisitsObjectsHolesAndTrailers) {
    RegisterSized("Big", 30000);
    void* doc = MemoryManager::Allocate(kDocumentSize, "Document");
    void* raw = MemoryManager::AllocateRaw(5);
    void* link = MemoryManager::Allocate(kLinkSize, "Link");
    MemoryManager::Free(raw);
    std::vector<void*> objects;
    for (int i = 0; i < 6; ++i)
        objects.push_back(MemoryManager::Allocate(30000, "Big"));
    Pool().SetIterationEnd();
    std::vector<void*> seen;
    int trailers = 0;
    for (void* chunk = Pool().FirstChunk(); chunk; chunk = Pool().NextChunk(chunk)) {
        int16_t header = NewMemoryPool::HeaderOf(chunk);
        if (header == kEndOfBlockMarker)
            ++trailers;
        else if (header != kHoleHeader && header != 0)
            seen.push_back(chunk);
    }
    EXPECT_EQ(trailers, Pool().BlockCount() - 1); // the last trailer is the walk's end
    std::vector<void*> expected{doc, link};
    expected.insert(expected.end(), objects.begin(), objects.end());
    EXPECT_EQ(std::set<void*>(seen.begin(), seen.end()), std::set<void*>(expected.begin(), expected.end()));
    EXPECT_EQ(seen.size(), expected.size());
}

TEST_F(NewMemoryPoolTest, SizeOfEachKindOfChunk) {
    void* link = MemoryManager::Allocate(kLinkSize, "Link");
    void* raw = MemoryManager::AllocateRaw(7); // chunk 20
    EXPECT_EQ(Pool().SizeOf(link), static_cast<uint32_t>(kLinkSize));
    EXPECT_EQ(Pool().SizeOf(raw), 18u);
    EXPECT_EQ(Pool().SizeOf(reinterpret_cast<char*>(Pool().FirstBlock()) + 2), kTrailerSize);
    void* hole = Pool().NextChunk(raw);
    EXPECT_EQ(NewMemoryPool::HeaderOf(hole), kHoleHeader);
    EXPECT_EQ(Pool().SizeOf(hole), 150000u - 20u - 20u);
}

TEST_F(NewMemoryPoolTest, SingleBlockPoolHasItsOwnSize) {
    NewMemoryPool* pool = MemoryManager::Instance()->NewPool(1000);
    EXPECT_TRUE(pool->IsSingleBlock());
    EXPECT_EQ(pool->BlockSize(), 1040u);
    EXPECT_EQ(pool->Capacity(), 1000u);
    EXPECT_EQ(pool->FirstBlock(), pool->LastBlock());
}

// Where plain first fit puts a chunk: the first hole large enough, block by
// block in the ring's order (the order of making) from the first block, each block's holes in list
// order; null when a new block is needed.
uint8_t* FirstFitInNewMemoryPoolTest(NewMemoryPool& pool, uint32_t chunk) {
    BlockTrailer* block = pool.FirstBlock();
    do {
        if (!block->_released)
            for (Hole* hole = block->_firstHole; hole; hole = hole->_next)
                if (hole->_size >= chunk) return reinterpret_cast<uint8_t*>(hole) + 2;
        block = block->_next;
    } while (block != pool.FirstBlock());
    return nullptr;
}

// The remembered search starts make allocation faster, never different: over
// a long mixed run of allocations and releases across many blocks, every
// chunk goes where a walk from the first hole of the first block puts it.
TEST_F(NewMemoryPoolTest, RememberedSearchStartsPlaceEveryChunkAsPlainFirstFit) {
    NewMemoryPool* pool = MemoryManager::Instance()->NewPool(0);
    MemoryManager::Instance()->SetCurrentPool(pool);
    uint32_t seed = 7;
    auto random = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    std::vector<void*> live;
    for (int step = 0; step < 12000; ++step) {
        if (!live.empty() && random(3) == 0) {
            const size_t at = random(uint32_t(live.size()));
            MemoryManager::Free(live[at]);
            live[at] = live.back();
            live.pop_back();
            continue;
        }
        // Mostly small chunks of a few sizes, now and then a large one.
        const uint32_t size = random(10) == 0 ? 500 + random(3000) : 8 + 10 * random(6);
        uint8_t* expected = FirstFitInNewMemoryPoolTest(*pool, RawChunkSize(size));
        void* object = MemoryManager::AllocateRaw(size);
        if (expected) {
            ASSERT_EQ(object, expected) << "step " << step;
        }
        live.push_back(object);
    }
    EXPECT_GE(pool->BlockCount(), 4);
}
