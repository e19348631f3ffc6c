/*
 * Each test gets a fresh memory manager with the test class table and one new pool, and the
 * manager is shut down after it. The helpers allocate objects there, set and read their pointer
 * fields, load a file from bytes and save one back to bytes, so a test can compare whole images.
 * They reach the pool through the manager's single instance, so they work only between SetUp and
 * TearDown.
 */
#pragma once

#include "store/file_support/FileImages.h"
#include "store/file_support/FileTestClasses.h"

#include "store/ClassTable.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "store/ObjectFile.h"
#include "store/PersistentClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

// A memory manager with the file-test class table and a growing pool, and the
// small helpers the document-file tests share.
class FileFixture : public ::testing::Test {
protected:
    virtual TestPointerFields Fields() const { return TestPointerFields::On; }
    // Registration comes first because it shuts the old manager down and leaves the new one
    // without a pool.
    void SetUp() override {
        RegisterFileTestClasses(Fields());
        MemoryManager::Instance()->NewPool(0);
    }
    void TearDown() override { MemoryManager::Shutdown(); }

    static MemoryManager& Manager() { return *MemoryManager::Instance(); }
    static NewMemoryPool& Pool() { return *Manager().CurrentPool(); }

    static uint8_t* New(int classId) {
        return static_cast<uint8_t*>(
            MemoryManager::Allocate(FileTestSize(classId), StartupClassName(classId)));
    }
    static void SetPointer(uint8_t* object, int offset, const void* target) {
        // Copied bytewise, since test fields sit at offsets such as 14 or 42 that need not suit a
        // pointer's alignment.
        std::memcpy(object + offset, &target, sizeof target);
    }
    static uint8_t* PointerAt(const uint8_t* object, int offset) {
        uint8_t* pointer;
        std::memcpy(&pointer, object + offset, sizeof pointer);
        return pointer;
    }
    static LoadResult LoadBytes(std::vector<uint8_t> bytes) {
        ObjectFile file(std::move(bytes));
        return Manager().Load(file);
    }
    static std::vector<uint8_t> SaveBytes(SaveResult expected = SaveResult::Saved) {
        ObjectFile file;
        // EXPECT, not ASSERT: the function returns a value, so it goes on and hands back the bytes
        // after a failure too.
        EXPECT_EQ(Manager().Save(file), expected);
        return file.Bytes();
    }
    // The bytes of every block of the current pool, from the first block.
    static std::vector<uint8_t> PoolImage() {
        std::vector<uint8_t> image;
        BlockTrailer* block = Pool().FirstBlock();
        // The blocks form a ring, so the end is tested after the step; tested before it, the loop
        // would stop at once.
        do {
            uint8_t* start = Pool().BlockStart(block);
            image.insert(image.end(), start, start + Pool().BlockSize());
            block = block->_next;
        } while (block != Pool().FirstBlock());
        return image;
    }
    static void ExpectEmpty(NewMemoryPool& pool) {
        EXPECT_TRUE(pool.IsEmpty());
        EXPECT_EQ(pool.BlockCount(), 1);
        EXPECT_EQ(pool.Capacity(), pool.BlockSize() - kTrailerSize);
        EXPECT_EQ(pool.FreeBytes(), pool.BlockSize() - kTrailerSize);
        EXPECT_EQ(pool.RootDocument(), nullptr);
        // Nothing of a refused file lingers in the block.
        const uint8_t* start = pool.BlockStart(pool.FirstBlock());
        // The zero check leaves out the first 10 bytes and the trailer.
        std::vector<uint8_t> rest(start + 10, start + pool.BlockSize() - kTrailerSize);
        EXPECT_EQ(std::count(rest.begin(), rest.end(), 0), static_cast<long>(rest.size()));
    }
};
