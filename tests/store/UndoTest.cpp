#include "support/StoreFixture.h"

#include "store/EditStepListener.h"
#include "store/HeldMemos.h"
#include "store/Unaligned.h"
#include "support/PackedValue.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class UndoTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        MemoryManager::ResumeRecording();
    }
    MemoryManager& Manager() { return *MemoryManager::Instance(); }
    // The int at index in a pool block, which may lie on a 2-byte boundary.
    static PackedField<int> Field(void* object, int index) {
        return PackedField<int>(static_cast<char*>(object) + index * sizeof(int));
    }
};

struct RecordingListener : EditStepListener {
    std::vector<std::string> calls;
    void StepOpening() override { calls.push_back("opening"); }
    void StepOpened() override { calls.push_back("opened"); }
    void StepClosed() override { calls.push_back("closed"); }
    void StepDiscarded() override { calls.push_back("discarded"); }
    void StepRolledBack() override { calls.push_back("rolled back"); }
    void RecordingSuspended() override { calls.push_back("suspended"); }
    void RecordingResumed() override { calls.push_back("resumed"); }
};

} // namespace

TEST_F(UndoTest, UndoAndRedoExchangeTouchedBlocks) {
    void* link = MemoryManager::Allocate(kLinkSize, "Link");
    Field(link, 3) = 1;
    Step([&] {
        MemoryManager::Touch(link);
        Field(link, 3) = 2;
    });
    Manager().Undo();
    EXPECT_EQ(Field(link, 3), 1);
    Manager().Redo();
    EXPECT_EQ(Field(link, 3), 2);
    Manager().Undo();
    EXPECT_EQ(Field(link, 3), 1);
}

// An undo exchanges whole blocks, which changes whatever a memo scope
// remembers: builds with debug checks refuse one while a scope is held.
TEST_F(UndoTest, UndoAndRedoWhileAMemoScopeIsHeldStop) {
    if constexpr (!kDebugChecks) GTEST_SKIP() << "built without the debug checks";
    void* link = MemoryManager::Allocate(kLinkSize, "Link");
    Field(link, 3) = 1;
    Step([&] {
        MemoryManager::Touch(link);
        Field(link, 3) = 2;
    });
    HeldMemos::Enter();
    EXPECT_DEATH(Manager().Undo(), "no memo scope held across undo or redo");
    EXPECT_DEATH(Manager().Redo(), "no memo scope held across undo or redo");
    HeldMemos::Leave();
    Manager().Undo();
    EXPECT_EQ(Field(link, 3), 1);
}

TEST_F(UndoTest, BlockIsCopiedOncePerStep) {
    void* a = MemoryManager::Allocate(kLinkSize, "Link");
    void* b = MemoryManager::Allocate(kLinkSize, "Link");
    Manager().BeginEdit();
    MemoryManager::Touch(a);
    uint8_t* copy = Pool().FirstBlock()->_undoCopy;
    ASSERT_NE(copy, nullptr);
    Field(a, 3) = 5;
    MemoryManager::Touch(b);
    EXPECT_EQ(Pool().FirstBlock()->_undoCopy, copy);
    Field(b, 3) = 6;
    Manager().EndEdit();
    Manager().Undo();
    EXPECT_EQ(Field(a, 3), 0);
    EXPECT_EQ(Field(b, 3), 0);
}

TEST_F(UndoTest, ChangesOutsideAStepOrWhileSuspendedAreNotRecorded) {
    void* link = MemoryManager::Allocate(kLinkSize, "Link");
    Step([] { MemoryManager::Instance()->CurrentPool()->StartPendingStep(); });
    MemoryManager::Touch(link); // no step open
    Field(link, 3) = 7;
    EXPECT_EQ(Pool().FirstBlock()->_undoCopy, nullptr);
    Manager().Undo();
    EXPECT_EQ(Field(link, 3), 7);

    MemoryManager::SuspendRecording();
    Step([&] {
        MemoryManager::Touch(link);
        Field(link, 3) = 8;
    });
    Manager().Undo();
    EXPECT_EQ(Field(link, 3), 8);
}

TEST_F(UndoTest, UndoRightAfterBeginEditChangesNothing) {
    void* link = MemoryManager::Allocate(kLinkSize, "Link");
    Step([&] {
        MemoryManager::Touch(link);
        Field(link, 3) = 1;
    });
    Manager().BeginEdit();
    Manager().Undo();
    Manager().EndEdit();
    EXPECT_EQ(Field(link, 3), 1);
}

TEST_F(UndoTest, BlockCreatedInStepIsReleasedByUndoAndRevivedByRedo) {
    RegisterSized("Big", 30000);
    std::vector<void*> objects;
    for (int i = 0; i < 4; ++i)
        objects.push_back(MemoryManager::Allocate(30000, "Big"));
    ASSERT_EQ(Pool().BlockCount(), 1);
    void* added = nullptr;
    Step([&] {
        MemoryManager::Allocate(30000, "Big"); // fills the first block
        added = MemoryManager::Allocate(30000, "Big");
        Field(added, 0) = 42;
    });
    ASSERT_EQ(Pool().BlockCount(), 2);
    BlockTrailer* newBlock = Pool().BlockOf(added);
    EXPECT_EQ(PackedValue(newBlock->_created), 1);

    Manager().Undo();
    EXPECT_EQ(newBlock->_released, 1);
    EXPECT_EQ(PackedValue(newBlock->_firstHole->_size), 150000u); // restored to its empty copy
    // A released block takes no new objects.
    RegisterSized("Small", 8);
    void* small = MemoryManager::Allocate(8, "Small");
    EXPECT_NE(Pool().BlockOf(small), newBlock);

    Manager().Redo();
    EXPECT_EQ(newBlock->_released, 0);
    EXPECT_EQ(Field(added, 0), 42);
    Manager().Undo();
    // The next step that changes something takes the released block out of
    // the pool (its memory kept until that step's own undo is let go).
    Step([&] {
        MemoryManager::Touch(objects.front());
        Field(objects.front(), 0) = 1;
    });
    EXPECT_EQ(Pool().BlockOf(added), nullptr);
    EXPECT_EQ(Pool().BlockCount(), 1);
}

TEST_F(UndoTest, EmptiedBlockAlternatesBetweenLiveAndReleased) {
    RegisterSized("Big", 30000);
    std::vector<void*> objects;
    for (int i = 0; i < 5; ++i) // four fill the first block, the fifth is alone in a second
        objects.push_back(MemoryManager::Allocate(30000, "Big"));
    void* last = objects.back();
    BlockTrailer* second = Pool().BlockOf(last);
    ASSERT_NE(second, Pool().BlockOf(objects.front())); // alone in its block, wherever it lies
    Field(last, 0) = 9;
    // A step that takes effect clears the created flags of the setup blocks.
    Step([] { MemoryManager::Instance()->CurrentPool()->StartPendingStep(); });
    Step([&] { MemoryManager::Free(last); });
    EXPECT_EQ(PackedValue(second->_released), 1);

    for (int round = 0; round < 2; ++round) {
        Manager().Undo();
        EXPECT_EQ(PackedValue(second->_released), 0);
        EXPECT_EQ(second->_created, 1);
        EXPECT_EQ(NewMemoryPool::HeaderOf(last), _infoArray->IndexOf("Big"));
        EXPECT_EQ(Field(last, 0), 9);
        Manager().Redo();
        EXPECT_EQ(PackedValue(second->_released), 1);
    }
}

TEST_F(UndoTest, ListenerHearsStepsAndRecordingSwitches) {
    void* link = MemoryManager::Allocate(kLinkSize, "Link");
    RecordingListener listener;
    SetCurrentEditStepListener(&listener);
    Manager().BeginEdit();
    EXPECT_FALSE(Pool().IsModified()) << "nothing changed yet";
    MemoryManager::Touch(link);
    EXPECT_TRUE(Pool().IsModified());
    MemoryManager::Touch(link);
    Field(link, 3) = 4;
    Manager().EndEdit();
    Step([] {});
    // Touched but left as it was: the step comes to nothing.
    Step([&] { MemoryManager::Touch(link); });
    MemoryManager::SuspendRecording();
    MemoryManager::ResumeRecording();
    SetCurrentEditStepListener(nullptr);
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"opening", "opened", "closed", "opening", "discarded", "opening",
                                        "opened", "rolled back", "suspended", "resumed"}));
}

// A step that changes nothing (a refused click or command) leaves the
// previous step undoable and the pool's modified mark as it was, and so does
// one that touched blocks but left every byte of them as it was (a drag that
// came back to where it started); a step that changes a byte, whatever its
// kind, is the step that Undo takes back.
TEST_F(UndoTest, AStepThatChangesNothingLeavesThePreviousStepUndoable) {
    void* link = MemoryManager::Allocate(kLinkSize, "Link");
    Field(link, 3) = 1;
    Step([&] {
        MemoryManager::Touch(link);
        Field(link, 3) = 2;
    });
    Pool().SetModified(false); // as a save leaves it
    Step([] {});
    EXPECT_FALSE(Pool().IsModified());
    Manager().Undo();
    EXPECT_EQ(Field(link, 3), 1);
    Manager().Redo();
    EXPECT_EQ(Field(link, 3), 2);

    const struct {
        const char* what;
        std::function<void()> change;
        bool changesBytes;
    } steps[] = {
        {"touched", [&] { MemoryManager::Touch(link); }, false},
        {"written back",
         [&] {
             MemoryManager::Touch(link);
             Field(link, 3) = 5;
             Field(link, 3) = 3;
         },
         false},
        {"written",
         [&] {
             MemoryManager::Touch(link);
             Field(link, 2) = 5;
         },
         true},
        {"allocated", [] { MemoryManager::Allocate(kLinkSize, "Link"); }, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        Step([&] {
            MemoryManager::Touch(link);
            Field(link, 3) = 3;
        });
        Pool().SetModified(false);
        Step(step.change);
        EXPECT_EQ(Pool().IsModified(), step.changesBytes);
        Manager().Undo();
        EXPECT_EQ(Field(link, 3), step.changesBytes ? 3 : 2)
            << (step.changesBytes ? "the later step was undone" : "the earlier step was undone");
        Manager().Redo();
    }
}

// A step rolled back gives back every byte, frees the blocks it made, and
// leaves the step before it the one Undo and Redo act on, done or undone.
TEST_F(UndoTest, AStepRolledBackLeavesTheStepBeforeItToUndoAndRedo) {
    RegisterSized("Big", 30000);
    void* link = MemoryManager::Allocate(kLinkSize, "Link");
    Step([&] {
        MemoryManager::Touch(link);
        Field(link, 3) = 1;
    });
    for (bool undone : {false, true}) {
        SCOPED_TRACE(undone ? "after an undo" : "after the step");
        if (undone) Manager().Undo();
        const int kept = Field(link, 3);
        const int blocks = Pool().BlockCount();
        Manager().BeginEdit();
        MemoryManager::Touch(link);
        Field(link, 3) = 7;
        for (int i = 0; i < 6; ++i) // past the first block
            MemoryManager::Allocate(30000, "Big");
        ASSERT_GT(Pool().BlockCount(), blocks);
        EXPECT_TRUE(Manager().RollBackEdit());
        EXPECT_FALSE(Pool().InStep());
        EXPECT_EQ(Field(link, 3), kept);
        EXPECT_EQ(Pool().BlockCount(), blocks) << "the blocks the step made are gone";
        if (undone) {
            Manager().Redo();
            EXPECT_EQ(Field(link, 3), 1) << "the step before is redone";
        }
        Manager().Undo();
        EXPECT_EQ(Field(link, 3), 0) << "the step before is undone";
        Manager().Redo();
        EXPECT_EQ(Field(link, 3), 1) << "and redone";
    }
    // A step that changed nothing is discarded.
    Manager().BeginEdit();
    EXPECT_FALSE(Manager().RollBackEdit());
    Manager().Undo();
    EXPECT_EQ(Field(link, 3), 0);
}

TEST_F(UndoTest, TouchOfForeignAddressInAStepEndsTheProcess) {
    int foreign = 0;
    Manager().BeginEdit();
    EXPECT_DEATH(MemoryManager::Touch(&foreign), "0, file NewMemoryPool, line 1186");
    Manager().EndEdit();
}

TEST_F(UndoTest, NoStepOpensInsideAnExclusiveStep) {
    Manager().BeginExclusiveEdit();
    EXPECT_DEATH(Manager().BeginEdit(), "!_exclusiveStep, file NewMemoryPool");
    Manager().EndEdit();
    // Once it is closed, steps open and close as before.
    Step([] { MemoryManager::Allocate(kLinkSize, "Link"); });
    Manager().BeginEdit();
    Manager().BeginEdit();
    Manager().EndEdit();
}
