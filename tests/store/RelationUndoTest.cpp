// Links between pool objects pass the undo barrier: a step's link changes are
// undone and redone with the blocks that hold them. Transient links never
// reach the pool.
#include "RelationTestObjects.h"

namespace {

// Starts each test with A, B and C linked in that order and D unlinked. These links are made
// before recording is resumed and outside any step, so an undo in a test has just the test's own
// step to act on.
template <class K> class RelationUndoTest : public StoreFixture {
protected:
    using List = std::vector<Member*>;

    // The owner in the first block, the members in a second one, so that a
    // step's link changes span two blocks.
    void SetUp() override {
        StoreFixture::SetUp();
        RelationObjects::RegisterClasses();
        RegisterSized("Big", 30000);
        owner = objects.NewOwner();
        // Fillers are allocated until the pool has to open a second block.
        while (Pool().BlockCount() < 2)
            MemoryManager::Allocate(30000, "Big");
        // A small member may still fit into the room left in the owner's block, so allocation
        // repeats until one lands elsewhere. Those that landed beside the owner stay in the pool
        // unused.
        for (Member*& member : abcd) {
            do
                member = objects.NewMember();
            while (Pool().BlockOf(member) == Pool().BlockOf(owner));
        }
        for (int i = 0; i < 3; ++i)
            K::Link(owner, abcd[i]);
        MemoryManager::ResumeRecording();
    }
    MemoryManager& Manager() { return *MemoryManager::Instance(); }
    // Takes B out and puts D in: first where the container can insert, last otherwise.
    void ChangeLinks() {
        K::Unlink(owner, abcd[1]);
        if constexpr (K::kInsert)
            K::InsertAfter(owner, abcd[3], nullptr);
        else
            K::Link(owner, abcd[3]);
    }
    // From A, B, C the step gives D, A, C where D can be inserted first, and A, C, D where it can
    // only be appended.
    List Changed() const {
        return K::kInsert ? List{abcd[3], abcd[0], abcd[2]} : List{abcd[0], abcd[2], abcd[3]};
    }

    RelationObjects objects;
    Owner* owner = nullptr;
    Member* abcd[4] = {};
};

using PoolKinds = ::testing::Types<PoolAggregationKind, DoubleAggregationKind, CollectionKind>;
// The fixture stores Owner and Member pointers, so only kinds with these object types fit. The
// handle and ring kinds use other types.
TYPED_TEST_SUITE(RelationUndoTest, PoolKinds);

TYPED_TEST(RelationUndoTest, UndoRestoresTheLinksOfTheStepAndRedoRepeatsThem) {
    using K = TypeParam;
    Member** m = this->abcd;
    const typename TestFixture::List original{m[0], m[1], m[2]};
    this->Manager().BeginEdit();
    this->ChangeLinks();
    this->Manager().EndEdit();
    ASSERT_EQ(Forward<K>(this->owner), this->Changed());

    // The second round shows that undo and redo exchange the contents and can be repeated, rather
    // than using up the saved copy.
    for (int round = 0; round < 2; ++round) {
        this->Manager().Undo();
        EXPECT_EQ(Forward<K>(this->owner), original);
        // The walk cannot show stale links in an object that is no longer in the list, so the one
        // left out is checked by itself: D after undo, B after redo.
        EXPECT_TRUE(K::IsUnlinked(m[3]));
        this->Manager().Redo();
        EXPECT_EQ(Forward<K>(this->owner), this->Changed());
        EXPECT_TRUE(K::IsUnlinked(m[1]));
    }
}

TYPED_TEST(RelationUndoTest, LinksChangedWhileRecordingIsSuspendedStayAfterUndo) {
    using K = TypeParam;
    MemoryManager::SuspendRecording();
    this->Manager().BeginEdit();
    this->ChangeLinks();
    this->Manager().EndEdit();
    // The walk ends at LastBlock and does not depend on what that block's _next holds.
    for (BlockTrailer* block = this->Pool().FirstBlock(); block;
         block = block == this->Pool().LastBlock() ? nullptr : block->_next)
        EXPECT_EQ(block->_undoCopy, nullptr);
    this->Manager().Undo();
    EXPECT_EQ(Forward<K>(this->owner), this->Changed());
}

TYPED_TEST(RelationUndoTest, LinkWriteOfAnObjectOutsideThePoolReachesTheBarrier) {
    using K = TypeParam;
    Owner stackOwner{};
    Member stackMember{};
    this->Manager().BeginEdit();
    // The death test runs the link in a child process. In this process the step is still open
    // afterwards and has to be closed.
    EXPECT_DEATH(K::Link(&stackOwner, &stackMember), AssertionText("0", "NewMemoryPool", 1186));
    this->Manager().EndEdit();
}

class TransientLinkTest : public StoreFixture {};

TEST_F(TransientLinkTest, TransientLinksInsideAStepNeverTouchThePool) {
    RelationObjects objects;
    // Gives the pool a first block, whose _undoCopy can be looked at after the step.
    MemoryManager::Allocate(kLinkSize, "Link");
    MemoryManager::ResumeRecording();
    HandleSet* handles = objects.NewHandleSet();
    Handle* handle = objects.NewHandle();
    RingOwner* ring = objects.NewRingOwner();
    RingItem* item = objects.NewRingItem();

    MemoryManager::Instance()->BeginEdit();
    TransientAggregationKind::Link(handles, handle);
    RingKind::Link(ring, item);
    MemoryManager::Instance()->EndEdit();
    EXPECT_EQ(Pool().FirstBlock()->_undoCopy, nullptr);

    // The step changed no pool block, so the undo must leave both transient links standing.
    MemoryManager::Instance()->Undo();
    EXPECT_EQ(TransientAggregationKind::Parent(handle), handles);
    EXPECT_EQ(ring->ring.FirstObject(), item);
}

} // namespace
