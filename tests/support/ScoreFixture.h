#pragma once

#include "store/FileResult.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Document;

// A fresh store set up as the program starts: the class table with every
// persistent class in start-up order (the built classes with their own
// records), the pointer strategies, the layout services the drawing reads
// (the measure header widths), and one current pool recording undo.
class ScoreFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    static MemoryManager& Manager() { return *MemoryManager::Instance(); }
    static NewMemoryPool& Pool() { return *Manager().CurrentPool(); }

    // The current pool as a document file in memory.
    static std::vector<uint8_t> SaveBytes();
    // Reads a document file into a new pool, which becomes current.
    static LoadResult LoadBytes(std::vector<uint8_t> bytes);

    // The first rule of the structural check that the current pool's
    // document breaks; empty when it keeps them all.
    static std::string Fault();
    // Runs `work` as one edit step of the current pool.
    template <class Work> static void InStep(Work work) {
        Manager().BeginEdit();
        work();
        Manager().EndEdit();
    }
    // Every glyph ("glyph NAME") and text font ("font FACE SIZE") of the
    // document with its count of holders.
    static std::map<std::string, int32_t> HolderCounts(Document* document);
};
