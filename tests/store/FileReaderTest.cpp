/*
 * Takes document files, built by hand or saved from a pool, through a load and checks the
 * resulting pool: headers, pointers, holes and creator calls. Golden files give fixed positions to
 * compare with; a pseudo-random pool is saved, loaded into a fresh pool and compared object by
 * object. Loads and saves work on the current pool, so each call to NewPool decides which pool the
 * next steps touch.
 */
#include "store/file_support/FileFixture.h"

#include <cstdint>

namespace {

using CallsInFileReaderTest = std::vector<std::pair<int, void*>>;

CallsInFileReaderTest LoggedCalls() {
    CallsInFileReaderTest calls;
    for (const FileTestCreator::Call& call : FileTestLog().calls)
        calls.emplace_back(call.slot, call.object);
    return calls;
}

// Number of bytes whose contents a document keeps. A raw block's header is the negative of that
// number: -8 gives 8, which leaves out the ten zero bytes closing the block. Other headers are
// class ids, and the size is looked up.
uint32_t ExtentOf(const uint8_t* object) {
    int16_t header = NewMemoryPool::HeaderOf(object);
    return header < 0 ? static_cast<uint32_t>(-header) : static_cast<uint32_t>(FileTestSize(header));
}

std::vector<int32_t> PointersOf(const uint8_t* object) {
    int16_t header = NewMemoryPool::HeaderOf(object);
    return header < 0 ? std::vector<int32_t>{} : FileTestPointers(header);
}

class FileReaderTest : public FileFixture {
protected:
    // Linear congruential generator on wrapping 32-bit arithmetic. It returns the high half, 0 to
    // 65535, because the low bits of such a generator repeat after short periods.
    uint32_t Random() {
        _state = _state * 1103515245u + 12345u;
        return _state >> 16;
    }

    // A document of some 40 objects and raw blocks in a pool of 240-byte blocks,
    // with holes left by freed objects, each pointer field naming a random
    // 16-bit word of a random object or raw block, or null.
    void BuildSamplePool() {
        std::vector<uint8_t*> objects{New(1)}, doomed;
        const int classes[] = {10, 11, 22, 26, 10, 105, 11};
        for (int i = 0; i < 40; ++i) {
            uint8_t* object = Random() % 4 == 0
                                  ? static_cast<uint8_t*>(MemoryManager::AllocateRaw(1 + Random() % 60))
                                  : New(classes[Random() % 7]);
            for (uint32_t k = 4; k < ExtentOf(object); ++k)
                object[k] = static_cast<uint8_t>(Random());
            // Random bytes in a pointer field would be taken for an address, and a save refuses a
            // pointer that names no object, so these fields go back to null.
            for (int32_t field : PointersOf(object))
                std::memset(object + field, 0, 4);
            objects.push_back(object);
            if (Random() % 3 == 0) doomed.push_back(New(Random() % 2 ? 11 : 26));
        }
        // Frees wait until all allocations are done, since first fit would put later objects into
        // the holes. The doomed objects are not in `objects`, so no pointer set below can name a
        // hole.
        for (uint8_t* object : doomed)
            MemoryManager::Free(object);
        for (uint8_t* object : objects) {
            for (int32_t field : PointersOf(object)) {
                if (Random() % 4 == 0) continue;
                uint8_t* target = objects[Random() % objects.size()];
                // Rounding up keeps the last byte of an odd extent in range: an extent of 9 gives
                // factors 0 to 4 and offsets 0 to 8, an extent of 30 gives offsets 0 to 28.
                SetPointer(object, field, target + 2 * (Random() % ((ExtentOf(target) + 1) / 2)));
            }
        }
    }

    // (index in file order of the object holding the address, offset into it)
    static std::pair<long, long> Locate(const std::vector<uint8_t*>& objects, const uint8_t* address) {
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (address >= objects[i] && address < objects[i] + ExtentOf(objects[i]))
                return {static_cast<long>(i), address - objects[i]};
        // Null lies in no object, so two null fields compare equal as (-1, 0).
        return {-1, 0};
    }

    // Object for object in file order, `loaded` holds what `original` held, and
    // every pointer names the same object and place.
    static void ExpectSameDocument(NewMemoryPool& original, NewMemoryPool& loaded) {
        std::vector<uint8_t*> before = ChunksInFileOrder(original), after = ChunksInFileOrder(loaded);
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            // Equal headers mean equal extents and the same pointer fields; the lines below rely
            // on this when they use offsets taken from `before` on `after`.
            ASSERT_EQ(NewMemoryPool::HeaderOf(before[i]), NewMemoryPool::HeaderOf(after[i])) << i;
            std::vector<uint8_t> a(before[i], before[i] + ExtentOf(before[i]));
            std::vector<uint8_t> b(after[i], after[i] + ExtentOf(after[i]));
            for (int32_t field : PointersOf(before[i])) {
                uint8_t *p = PointerAt(before[i], field), *q = PointerAt(after[i], field);
                EXPECT_EQ(Locate(before, p), Locate(after, q)) << "object " << i << " field " << field;
                // Addresses differ between two pools, so the fields already compared are blanked,
                // in the copies only, before the bytes are compared.
                std::memset(a.data() + field, 0, 4);
                std::memset(b.data() + field, 0, 4);
            }
            EXPECT_EQ(a, b) << "object " << i;
        }
    }

    // The seed is fixed and GoogleTest makes a new fixture for each test, so the sample pool gets
    // the same contents on each run.
    uint32_t _state = 20240611;
};

} // namespace

TEST_F(FileReaderTest, GoldenFileIsPackedAndRelocated) {
    ASSERT_EQ(LoadBytes(GoldenNativeFile()), LoadResult::Loaded);
    uint8_t* start = Pool().BlockStart(Pool().FirstBlock());
    // The hole is gone: Document at 0, Measure at 50, raw block at 90, Measure at 110.
    uint8_t *doc = start + 2, *m1 = start + 52, *raw = start + 92, *m2 = start + 112;
    EXPECT_EQ(Pool().RootDocument(), doc);
    EXPECT_EQ(NewMemoryPool::HeaderOf(doc), 1);
    EXPECT_EQ(NewMemoryPool::HeaderOf(m1), 10);
    EXPECT_EQ(NewMemoryPool::HeaderOf(raw), -8);
    EXPECT_EQ(NewMemoryPool::HeaderOf(m2), 10);
    EXPECT_EQ(PointerAt(doc, 4), m2 + 8);
    EXPECT_EQ(PointerAt(doc, 8), raw);
    EXPECT_EQ(PointerAt(m1, 4), doc);
    EXPECT_EQ(PointerAt(m1, 8), m2);
    EXPECT_EQ(PointerAt(m2, 4), m1 + 4);
    EXPECT_EQ(PointerAt(m2, 8), raw + 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(raw)), "abcd");
    uint32_t data;
    std::memcpy(&data, doc + 30, sizeof data);
    EXPECT_EQ(data, 0x11223344u);
    // One hole closes the block.
    uint32_t usable = Pool().BlockSize() - kTrailerSize;
    // The chunks take 50 + 40 + 20 + 40 = 150 bytes. A hole is addressed by the start of its
    // chunk, without the 2 header bytes added for objects.
    EXPECT_EQ(Pool().FirstBlock()->_firstHole, reinterpret_cast<Hole*>(start + 150));
    EXPECT_EQ(Pool().FirstBlock()->_firstHole->_size, usable - 150);
    EXPECT_EQ(Pool().FreeBytes(), usable - 150);
    EXPECT_EQ(Pool().Capacity(), usable);
}

TEST_F(FileReaderTest, CreatorsRestoreThenRebuildEachObjectOnce) {
    ASSERT_EQ(LoadBytes(GoldenNativeFile()), LoadResult::Loaded);
    uint8_t* start = Pool().BlockStart(Pool().FirstBlock());
    CallsInFileReaderTest expected;
    for (int offset : {2, 52, 112}) { // the raw block has no Creator
        // Both calls for one object, slot 2 and then slot 1, come before the next object's turn.
        // Comparing the whole log also catches a repeated or extra call.
        expected.emplace_back(2, start + offset);
        expected.emplace_back(1, start + offset);
    }
    EXPECT_EQ(LoggedCalls(), expected);
}

TEST_F(FileReaderTest, TwoBlockFileIsAFixedPointOfLoadAndSave) {
    Manager().NewPool(100);
    ASSERT_EQ(LoadBytes(GoldenTwoBlockFile()), LoadResult::Loaded);
    ASSERT_EQ(Pool().BlockCount(), 2);
    uint8_t* second = Pool().BlockStart(Pool().FirstBlock()->_next);
    EXPECT_EQ(PointerAt(static_cast<uint8_t*>(Pool().RootDocument()), 4), second + 2 + 8);
    EXPECT_EQ(SaveBytes(), GoldenTwoBlockFile());
}

TEST_F(FileReaderTest, NameOfThirtyNineCharactersIsReadWhole) {
    std::vector<uint8_t> file = FileImage()
                                    .Names({"Document", kLongClassName})
                                    .Object(1, FileTestSize(1), {})
                                    .Object(2, FileTestSize(kLongClassId), DataWith(18, {{4, 2}}))
                                    .bytes;
    ASSERT_EQ(LoadBytes(file), LoadResult::Loaded);
    // The Document's 48 bytes and its header fill a chunk of 50, so the next object lies 50 bytes
    // on. The 2 stored in its field at offset 4 is a file position: chunk 0 plus the 2 header
    // bytes, which is the Document.
    uint8_t* object = static_cast<uint8_t*>(Pool().RootDocument()) + 50;
    EXPECT_EQ(NewMemoryPool::HeaderOf(object), kLongClassId);
    EXPECT_EQ(PointerAt(object, 4), Pool().RootDocument());
}

TEST_F(FileReaderTest, PoolOfSeveralBlocksWithHolesSurvivesTheRoundTrip) {
    NewMemoryPool& original = *Manager().NewPool(200);
    BuildSamplePool();
    ASSERT_GE(original.BlockCount(), 4);
    std::vector<uint8_t> first = SaveBytes();

    NewMemoryPool& loaded = *Manager().NewPool(200);
    ASSERT_EQ(LoadBytes(first), LoadResult::Loaded);
    ExpectSameDocument(original, loaded);
    std::vector<uint8_t> second = SaveBytes();
    // The first file is packed already: the holes of the pool are not written.
    EXPECT_EQ(second, first);
    Manager().NewPool(200);
    ASSERT_EQ(LoadBytes(second), LoadResult::Loaded);
    EXPECT_EQ(SaveBytes(), second);

    // A pool of other blocks reads the same document.
    NewMemoryPool& growing = *Manager().NewPool(0);
    ASSERT_EQ(LoadBytes(first), LoadResult::Loaded);
    ExpectSameDocument(original, growing);
}

TEST_F(FileReaderTest, RefusedFileLeavesThePoolReadyForTheNextLoad) {
    std::vector<uint8_t> damaged = GoldenNativeFile();
    damaged.resize(damaged.size() - 1);
    EXPECT_EQ(LoadBytes(damaged), LoadResult::FileUnreadable);
    EXPECT_TRUE(Pool().FileUnreadable());
    // No NewPool comes between the loads, so this one has to succeed in the pool that the refused
    // file went into, and has to clear its flag.
    EXPECT_EQ(LoadBytes(GoldenNativeFile()), LoadResult::Loaded);
    EXPECT_FALSE(Pool().FileUnreadable());
}

TEST_F(FileReaderTest, FileOnDiskIsReadThroughItsName) {
    std::string path = ::testing::TempDir() + "/reader-golden.zun";
    {
        ObjectFile out(path.c_str(), File::kWrite);
        out.WriteBytes(GoldenNativeFile().data(), GoldenNativeFile().size());
        ASSERT_TRUE(out.Commit());
    }
    ObjectFile file(path.c_str(), File::kRead);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(Manager().Load(file), LoadResult::Loaded);
    std::remove(path.c_str());
    ObjectFile missing(path.c_str(), File::kRead);
    EXPECT_FALSE(missing.IsOpen());
}

TEST_F(FileReaderTest, FileOrderSurvivesBlocksThatTheAllocatorPlacesDownwards) {
    // Large blocks come from the system in any address order; the reader fills
    // them in the pool's order of making so that the pool's linear order is the file's.
    uint8_t* doc = New(1);
    uint8_t* previous = doc;
    // 9000 chunks of 40 bytes and the Document's 50 make 360050 bytes, more than two blocks of
    // 150000 can hold.
    for (int i = 0; i < 9000; ++i) {
        uint8_t* measure = New(10);
        SetPointer(measure, 4, previous);
        previous = measure;
    }
    SetPointer(doc, 4, previous + 8);
    ASSERT_GE(Pool().BlockCount(), 3);
    std::vector<uint8_t> first = SaveBytes();
    NewMemoryPool& loaded = *Manager().NewPool(0);
    ASSERT_EQ(LoadBytes(first), LoadResult::Loaded);
    ASSERT_EQ(loaded.BlockCount(), 3);
    std::vector<uint8_t> second = SaveBytes();
    Manager().NewPool(0);
    ASSERT_EQ(LoadBytes(second), LoadResult::Loaded);
    EXPECT_EQ(SaveBytes(), second);
    // Walking the chain from the document's last Measure reaches the document again.
    uint8_t* at = PointerAt(static_cast<uint8_t*>(Pool().RootDocument()), 4) - 8;
    int steps = 0;
    // Each Measure names the one made before it and the first names the Document, whose header
    // ends the loop. If the chain ran in a circle, the bound would stop it at 9001 steps and the
    // check below would fail.
    while (NewMemoryPool::HeaderOf(at) == 10 && steps <= 9000) {
        at = PointerAt(at, 4);
        ++steps;
    }
    EXPECT_EQ(steps, 9000);
    EXPECT_EQ(at, Pool().RootDocument());
}
