// The role templates: conversions between objects and their parts, how parts
// of each kind start, and the typed ring's helpers.
#include "RelationTestObjects.h"

#include "store/DebugMemory.h"

#include <cstring>
#include <new>

namespace {

using MemberAggregation = Bot2T<Member, 7, 3>;
using MemberDoubles = BotT<Member, 8, 3>;
using MemberCollection = Bot3T<Member, 9, 3>;
using OwnerCollection = Top3T<Owner, 9, 3>;
using ItemElem = ElemT<RingItem, 1, 1>;
using ItemRing = SingleRingT<RingItem, 1, 1>;

TEST(RoleTemplateTest, ObjectsAndPartsConvertByFixedPositionWithNullForNull) {
    // Zeroed raw memory is enough, since the conversions compute addresses and need no constructed
    // Member.
    alignas(4) unsigned char memory[sizeof(Member)] = {};
    Member* member = reinterpret_cast<Member*>(memory);
    EXPECT_EQ(static_cast<void*>(MemberAggregation::PartOf(member)), memory);
    EXPECT_EQ(static_cast<void*>(MemberDoubles::PartOf(member)), memory + 10);
    EXPECT_EQ(static_cast<void*>(MemberCollection::PartOf(member)), memory + 22);
    EXPECT_EQ(MemberDoubles::ObjectOf(MemberDoubles::PartOf(member)), member);
    EXPECT_EQ(MemberCollection::ObjectOf(MemberCollection::PartOf(member)), member);

    // Null needs its own case for a part at an offset: plain arithmetic would turn a null Member
    // into address 10 for doubles, and a null part into an address before zero.
    EXPECT_EQ(MemberAggregation::PartOf(nullptr), nullptr);
    EXPECT_EQ(MemberDoubles::PartOf(nullptr), nullptr);
    EXPECT_EQ(MemberDoubles::ObjectOf(nullptr), nullptr);
    EXPECT_EQ(OwnerCollection::ObjectOf(nullptr), nullptr);
    EXPECT_EQ(ItemElem::ObjectOf(nullptr), nullptr);
}

TEST(RoleTemplateTest, PoolPartsLeaveTheirBytesAloneTransientPartsStartNull) {
    alignas(4) unsigned char memory[sizeof(Member)];
    std::memset(memory, 0xAB, sizeof memory);
    // The missing parentheses matter. Member() or Member{} may zero the object first, which would
    // wipe the pattern whatever the parts' constructors do.
    new (memory) Member; // as a tag constructor restoring a loaded object would
    for (unsigned char byte : memory)
        EXPECT_EQ(byte, 0xAB);

    // Filled with the same non-zero pattern, so a null link must come from the constructor and not
    // from the memory.
    alignas(Handle) unsigned char transient[sizeof(Handle)];
    std::memset(transient, 0xAB, sizeof transient);
    Handle* handle = new (transient) Handle;
    EXPECT_FALSE(handle->IsLinked());
    EXPECT_EQ(handle->next, nullptr);
    // Placement new leaves destruction to the caller, and the array itself needs no release.
    handle->~Handle();
}

class TypedRingTest : public StoreFixture {};

TEST_F(TypedRingTest, ForEachVisitsInRingOrderAndDeleteAllReleasesEveryObject) {
    ItemRing ring;
    std::vector<RingItem*> items;
    for (int tag : {1, 2, 3}) {
        // DeleteAll releases the objects, so they must be tracked allocations. Items from
        // RelationObjects belong to its deque and could not be released this way.
        RingItem* item = TrackedCreate<RingItem>("TypedRingTest", 1);
        item->tag = tag;
        items.push_back(item);
        ItemRing::AddLastObject(&ring, item);
    }
    std::vector<int> tags;
    ItemRing::ForEach(&ring, [&](RingItem* item) { tags.push_back(item->tag); });
    EXPECT_EQ(tags, (std::vector<int>{1, 2, 3}));

    ItemRing::DeleteAll(&ring);
    EXPECT_TRUE(ring.IsEmpty());
    // The pointers dangle by now. They serve as addresses to look up and must not be dereferenced.
    for (RingItem* item : items)
        EXPECT_FALSE(DebugMemory::EnsureGlobal().Contains(item));
}

} // namespace
