#pragma once

#include "store/Administrator.h"
#include "store/ClassRegistration.h"
#include "store/ClassTable.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "store/PointerFieldList.h"

#include <gtest/gtest.h>

#include <string>

// Test classes for the object store: a "Document" (id 1), a small object with
// two pointer fields at offsets 4 and 8 ("Link", id 2), and objects of chosen
// sizes ("Size8" .. ), registered in a fresh class table.
struct TestCreator : Administrator {
    int afterLoads = 0;
    int restores = 0;
    void AfterLoad(void*) override { ++afterLoads; }
    void RestoreVirtualTables(void*) override { ++restores; }
};

// The pattern a death test expects of a consistency failure: the expression,
// the file name and the line, as the assertion routine reports them.
std::string AssertionText(const char* expression, const char* file, int line);

// Brings up a fresh store as start-up does: manager, class table of 150
// entries, the test classes, the pointer strategies, and one current pool.
class StoreFixture : public ::testing::Test {
public:
    static constexpr int32_t kDocumentSize = 40;
    static constexpr int32_t kLinkSize = 16;

    void SetUp() override;
    void TearDown() override;

    NewMemoryPool& Pool() { return *MemoryManager::Instance()->CurrentPool(); }
    // Runs `change` as one edit step of the current pool.
    template <class Change> static void Step(Change&& change) {
        MemoryManager::Instance()->BeginEdit();
        change();
        MemoryManager::Instance()->EndEdit();
    }
    // Registers a class of the given size without pointer fields; returns its id.
    static int16_t RegisterSized(const char* name, int32_t size);

    static TestCreator creator;
};
