#include "edit/ClipboardLists.h"

#include "display/ListElem.h"

#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

namespace {

class ClipboardListsTest : public ScoreFixture {
protected:
    void TearDown() override {
        ClipboardLists::Destroy();
        ScoreFixture::TearDown();
    }
    static Beam* FakeBeam(uintptr_t n) { return reinterpret_cast<Beam*>(n * 16); }
    static ListElem* Plain() { return TrackedCreate<ListElem>("ClipboardListsTest", __LINE__, nullptr); }
};

} // namespace

TEST_F(ClipboardListsTest, APairIsFoundByEitherMemberAndTheFirstPairWins) {
    PairRing<BeamPairElem> ring;
    EXPECT_EQ(ring.Find(FakeBeam(1)), nullptr);
    ring.Clear(); // an empty ring clears to nothing
    auto* first = TrackedCreate<BeamPairElem>("ClipboardListsTest", __LINE__, FakeBeam(1), FakeBeam(2));
    auto* second = TrackedCreate<BeamPairElem>("ClipboardListsTest", __LINE__, FakeBeam(2), FakeBeam(3));
    ring.Add(first);
    ring.Add(second);
    EXPECT_EQ(ring.Find(FakeBeam(1)), first);
    EXPECT_EQ(ring.Find(FakeBeam(2)), first); // the copy of one pair and the source of the next
    EXPECT_EQ(ring.Find(FakeBeam(3)), second);
    EXPECT_EQ(ring.Find(FakeBeam(4)), nullptr);
    ring.Discard(first);
    EXPECT_EQ(ring.Find(FakeBeam(2)), second);
    // A pair made with a member missing holds null there.
    auto* half = TrackedCreate<StemPairElem>("ClipboardListsTest", __LINE__, nullptr, nullptr);
    EXPECT_EQ(half->GetFirst(), nullptr);
    EXPECT_EQ(half->GetSecond(), nullptr);
    TrackedDelete(half);
}

TEST_F(ClipboardListsTest, TheVelocityRingIsSearchedByNoteAndClearedWithTheOthers) {
    ClipboardLists& lists = ClipboardLists::Instance();
    auto* note = reinterpret_cast<GenericNote*>(uintptr_t(64));
    lists.velocities.Add(TrackedCreate<VelocityElem>("ClipboardListsTest", __LINE__, note, int16_t(90)));
    ASSERT_NE(lists.velocities.FindFirst(note), nullptr);
    EXPECT_EQ(lists.velocities.FindFirst(note)->GetSecond(), 90);
    ClearClipboardLists();
    EXPECT_FALSE(lists.velocities.IsNotEmpty());
}

TEST_F(ClipboardListsTest, StepsUndosAndRedosOfAnyDocumentKeepTheLists) {
    ClipboardLists& lists = ClipboardLists::Instance();
    lists.dynamics.Add(Plain());
    lists.SetSource(&Pool());

    // A step of another document leaves them.
    NewMemoryPool* source = &Pool();
    NewMemoryPool* other = Manager().NewPool(0);
    Manager().SetCurrentPool(other);
    Manager().BeginEdit();
    Manager().EndEdit();
    EXPECT_TRUE(lists.IsNotEmpty());

    // A paste into the source document keeps them for the next paste.
    Manager().SetCurrentPool(source);
    lists.KeepDuringPaste(true);
    Manager().BeginEdit();
    Manager().EndEdit();
    lists.KeepDuringPaste(false);
    EXPECT_TRUE(lists.IsNotEmpty());

    // So do the other steps of the source document, their undos and redos:
    // a paste takes only what still stands where it was copied.
    Manager().BeginEdit();
    ASSERT_NE(MemoryManager::AllocateRaw(16), nullptr);
    Manager().EndEdit();
    Manager().Undo();
    Manager().Redo();
    EXPECT_TRUE(lists.IsNotEmpty());
    EXPECT_EQ(lists.Source(), source);
    Manager().DeletePool(other);
}
