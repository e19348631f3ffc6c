// The switch between the source document's pool and the extraction pool:
// objects are made in the extraction pool without undo recording, and the
// source's pool records again when it is current once more.
#include "model/structure/document/ExtractionPools.h"
#include "model/structure/document/ExtractionPoolScope.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

class ExtractionPoolsTest : public StoreFixture {
protected:
    void TearDown() override {
        SetExtractionPools(nullptr, nullptr);
        StoreFixture::TearDown();
    }
};

TEST_F(ExtractionPoolsTest, TheExtractionPoolIsCurrentWithoutRecordingUntilTheSavedPoolReturns) {
    MemoryManager& manager = *MemoryManager::Instance();
    NewMemoryPool* saved = manager.CurrentPool();
    MemoryManager::ResumeRecording();
    NewMemoryPool* extraction = manager.NewPool(0);
    manager.SetCurrentPool(saved);
    SetExtractionPools(saved, extraction);

    UseExtractionPool();
    EXPECT_EQ(manager.CurrentPool(), extraction);
    EXPECT_FALSE(extraction->UndoEnabled());
    UseSavedPool();
    EXPECT_EQ(manager.CurrentPool(), saved);
    EXPECT_TRUE(saved->UndoEnabled());
}

// A switch made while the extraction pool is current gives it back, not the
// saved pool; the outermost one gives back the saved pool, recording.
TEST_F(ExtractionPoolsTest, NestedScopesGiveBackThePoolCurrentBefore) {
    MemoryManager& manager = *MemoryManager::Instance();
    NewMemoryPool* saved = manager.CurrentPool();
    MemoryManager::ResumeRecording();
    NewMemoryPool* extraction = manager.NewPool(0);
    manager.SetCurrentPool(saved);
    SetExtractionPools(saved, extraction);
    {
        ExtractionPoolScope outer;
        {
            ExtractionPoolScope inner;
            EXPECT_EQ(manager.CurrentPool(), extraction);
        }
        EXPECT_EQ(manager.CurrentPool(), extraction);
        EXPECT_FALSE(extraction->UndoEnabled());
    }
    EXPECT_EQ(manager.CurrentPool(), saved);
    EXPECT_TRUE(saved->UndoEnabled());
}

TEST_F(ExtractionPoolsTest, SwitchingWithoutPoolsStops) {
    EXPECT_DEATH(UseExtractionPool(), AssertionText("extractionPool", "ZunaEstrai", 97));
    EXPECT_DEATH(UseSavedPool(), AssertionText("savedPool", "ZunaEstrai", 104));
}

} // namespace
