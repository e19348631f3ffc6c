// Linking, inserting, unlinking, parent lookups and cursor walks, the same
// cases for every container kind: single ring, single aggregation (pool and
// transient), double aggregation and single collection.
#include "RelationTestObjects.h"
#include "support/KeptTypes.h"
#include "support/PackedValue.h"

#include <algorithm>
#include <optional>

namespace {

// Everything that differs between containers comes from K: its types, how to link and unlink, and
// Part and Object, which convert between a member and its link part. A test written against K runs
// once for each kind.
template <class K> class RelationContainerTest : public StoreFixture {
protected:
    using O = typename K::O;
    using M = typename K::M;
    using List = std::vector<M*>;

    void SetUp() override {
        StoreFixture::SetUp();
        RelationObjects::RegisterClasses();
        owner = K::NewOwner(objects);
        // Four members are created and none is linked; the fourth is the spare that the insert and
        // parent tests need.
        for (M*& member : abcd)
            member = K::NewMember(objects);
    }
    // Links A, B, C in that order.
    void LinkThree() {
        for (int i = 0; i < 3; ++i)
            K::Link(owner, abcd[i]);
    }
    // Object has to turn a null part into a null member, because the tests compare this with
    // nullptr once the owner is empty.
    M* Last() { return K::Object(K::Head(owner)->Last()); }

    RelationObjects objects;
    O* owner = nullptr;
    M* abcd[4] = {};
    M*& a = abcd[0];
    M*& b = abcd[1];
    M*& c = abcd[2];
    M*& d = abcd[3];
};

using Kinds = ::testing::Types<RingKind, PoolAggregationKind, TransientAggregationKind, DoubleAggregationKind,
                               CollectionKind>;
TYPED_TEST_SUITE(RelationContainerTest, Kinds);

// The kinds that insert after a member, know a member's owner, and place a cursor on a member.
template <class K> struct InsertsAfterMember : std::bool_constant<K::kInsert> {};
// The traits select the kinds before the suites below are instantiated, so a test that calls
// Parent, InsertAfter or SetChild isn't compiled for a kind whose flag is off.
template <class K> struct KnowsOwner : std::bool_constant<K::kParent> {};
template <class K> struct PlacesOnMember : std::bool_constant<K::kSetChild> {};
template <class K> class InsertingContainerTest : public RelationContainerTest<K> {};
template <class K> class ParentedContainerTest : public RelationContainerTest<K> {};
template <class K> class PlacingContainerTest : public RelationContainerTest<K> {};
using InsertingKinds = KeptTypes<InsertsAfterMember, Kinds>;
TYPED_TEST_SUITE(InsertingContainerTest, InsertingKinds);
using ParentedKinds = KeptTypes<KnowsOwner, Kinds>;
TYPED_TEST_SUITE(ParentedContainerTest, ParentedKinds);
using PlacingKinds = KeptTypes<PlacesOnMember, Kinds>;
TYPED_TEST_SUITE(PlacingContainerTest, PlacingKinds);

// The head stores only the last member and reaches the first through its next, which makes
// appending possible without a walk. Both directions are read, as a wrong link may show in only
// one.
TYPED_TEST(RelationContainerTest, AppendKeepsOrderWithTheHeaderOnTheLastMember) {
    using K = TypeParam;
    this->LinkThree();
    EXPECT_EQ(this->Last(), this->c);
    EXPECT_EQ(PackedValue(K::Part(this->c)->next), K::Part(this->a)); // the ring closes on the first
    EXPECT_EQ(Forward<K>(this->owner), (typename TestFixture::List{this->a, this->b, this->c}));
    EXPECT_EQ(Backward<K>(this->owner), (typename TestFixture::List{this->c, this->b, this->a}));
}

TYPED_TEST(InsertingContainerTest, InsertAfterPutsTheMemberInPlace) {
    using K = TypeParam;
    struct Case {
        int after; // index into abcd, -1 for none
        std::vector<int> order;
        int last;
    };
    // Index 3 is the inserted D. With {1, {0, 1, 3, 2}, 2} it goes behind B and gives A, B, D, C,
    // with C still last. Only inserting behind C, index 2, makes D the new last member.
    const Case cases[] = {
        {-1, {3, 0, 1, 2}, 2}, {0, {0, 3, 1, 2}, 2}, {1, {0, 1, 3, 2}, 2}, {2, {0, 1, 2, 3}, 3}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.after);
        // Creates a new owner and new unlinked members for each round, so the pointers in abcd
        // change and the expected list must be built afterwards.
        this->SetUp();
        this->LinkThree();
        K::InsertAfter(this->owner, this->d, test.after < 0 ? nullptr : this->abcd[test.after]);
        typename TestFixture::List expected;
        for (int i : test.order)
            expected.push_back(this->abcd[i]);
        EXPECT_EQ(Forward<K>(this->owner), expected);
        EXPECT_EQ(this->Last(), this->abcd[test.last]);
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(Backward<K>(this->owner), expected);
    }
}

// Without a predecessor or a last member to link to, the new one must become last and point to
// itself; a null next would mean unlinked.
TYPED_TEST(InsertingContainerTest, InsertIntoAnEmptyOwnerMakesARingOfOne) {
    using K = TypeParam;
    K::InsertAfter(this->owner, this->a, nullptr);
    EXPECT_EQ(this->Last(), this->a);
    EXPECT_EQ(PackedValue(K::Part(this->a)->next), K::Part(this->a));
}

TYPED_TEST(RelationContainerTest, UnlinkOfFirstMiddleLastAndOnlyMember) {
    using K = TypeParam;
    struct Case {
        int linked; // how many of A, B, C are linked
        int removed;
        std::vector<int> rest;
        std::optional<int> last;
    };
    // Removing C from A, B, C must move the head back to B, the {3, 2, {0, 1}, 1} case. Removing
    // the only member must leave the head null, not pointing to the removed one.
    const Case cases[] = {{3, 0, {1, 2}, 2}, {3, 1, {0, 2}, 2}, {3, 2, {0, 1}, 1}, {1, 0, {}, std::nullopt}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.removed);
        this->SetUp();
        for (int i = 0; i < test.linked; ++i)
            K::Link(this->owner, this->abcd[i]);
        typename K::M* removed = this->abcd[test.removed];
        K::Unlink(this->owner, removed);
        typename TestFixture::List rest;
        for (int i : test.rest)
            rest.push_back(this->abcd[i]);
        EXPECT_EQ(Forward<K>(this->owner), rest);
        EXPECT_EQ(this->Last(), test.last ? this->abcd[*test.last] : nullptr);
        EXPECT_TRUE(K::IsUnlinked(removed));
        // For the case with one member this also links into an owner that has just become empty.
        K::Link(this->owner, removed); // an unlinked member can be linked again
        EXPECT_EQ(this->Last(), removed);
    }
}

// D was never linked and B is unlinked here, so both ways of having no owner must give null.
TYPED_TEST(ParentedContainerTest, ParentOfALinkedMemberIsItsOwnerAndNullOnceUnlinked) {
    using K = TypeParam;
    this->LinkThree();
    EXPECT_EQ(K::Parent(this->b), this->owner);
    EXPECT_EQ(K::Parent(this->d), nullptr);
    K::Unlink(this->owner, this->b);
    EXPECT_EQ(K::Parent(this->b), nullptr);
}

TYPED_TEST(RelationContainerTest, CursorStopsAtTheEndsAndTurnsBack) {
    using K = TypeParam;
    typename K::Cursor empty(K::Head(this->owner));
    EXPECT_EQ(empty.Next(), nullptr);
    EXPECT_EQ(empty.Previous(), nullptr);

    this->LinkThree();
    typename K::Cursor cursor(K::Head(this->owner));
    std::vector<typename K::M*> steps;
    auto step = [&](bool forward) {
        steps.push_back(K::Object(forward ? cursor.Next() : cursor.Previous()));
    };
    // Five steps forward give A, B, C and then null twice: although the links form a ring, the
    // cursor must not wrap round. Going back from there starts with C, and after the null before A
    // a step forward gives A again.
    for (bool forward : {true, true, true, true, true, false, false, false, false, true})
        step(forward);
    auto* a = this->a;
    auto* b = this->b;
    auto* c = this->c;
    EXPECT_EQ(steps, (typename TestFixture::List{a, b, c, nullptr, nullptr, c, b, a, nullptr, a}));
}

// The only member is its own successor, so a cursor that looked for a null next would return it
// for ever.
TYPED_TEST(RelationContainerTest, CursorOverOneMemberYieldsItOnceEachWay) {
    using K = TypeParam;
    K::Link(this->owner, this->a);
    typename K::Cursor cursor(K::Head(this->owner));
    EXPECT_EQ(K::Object(cursor.Next()), this->a);
    EXPECT_EQ(cursor.Next(), nullptr);
    // Starts the walk anew; from there Previous begins with the last member, just as Next begins
    // with the first.
    cursor.SetParent(K::Head(this->owner));
    EXPECT_EQ(K::Object(cursor.Previous()), this->a);
    EXPECT_EQ(cursor.Previous(), nullptr);
}

// SetChild counts the member as already visited: on B, Next gives C and Previous gives A, never B
// itself.
TYPED_TEST(PlacingContainerTest, SetChildPlacesTheCursorOnTheMember) {
    using K = TypeParam;
    using List = typename TestFixture::List;
    this->LinkThree();
    auto* a = this->a;
    auto* b = this->b;
    auto* c = this->c;
    struct Case {
        typename K::M* child;
        bool forward;
        List steps;
    };
    const Case cases[] = {{b, true, {c, nullptr}},     {b, false, {a, nullptr}},   {c, true, {nullptr}},
                          {c, false, {b, a, nullptr}}, {a, true, {b, c, nullptr}}, {a, false, {nullptr}}};
    for (const Case& test : cases) {
        typename K::Cursor cursor;
        cursor.SetChild(K::Part(test.child));
        List steps;
        // Takes exactly as many steps as the case lists, the last being the null at the end.
        for (size_t i = 0; i < test.steps.size(); ++i)
            steps.push_back(K::Object(test.forward ? cursor.Next() : cursor.Previous()));
        EXPECT_EQ(steps, test.steps);
    }

    // Leaves B alone in the ring, where its neighbour on either side is B itself. The cursor must
    // report the end instead of that neighbour.
    K::Unlink(this->owner, a);
    K::Unlink(this->owner, c);
    for (bool forward : {true, false}) {
        typename K::Cursor only;
        only.SetChild(K::Part(b));
        EXPECT_EQ(forward ? only.Next() : only.Previous(), nullptr);
    }
}

TYPED_TEST(RelationContainerTest, MemberJustReturnedMayBeUnlinkedDuringTheWalk) {
    using K = TypeParam;
    this->LinkThree();
    typename K::Cursor cursor(K::Head(this->owner));
    int count = 0;
    while (auto* part = cursor.Next()) {
        // Unlinking clears the links of the part just returned, so the following Next must not
        // depend on them to find its way. In the last round the owner is empty and Next must still
        // return null.
        K::Unlink(this->owner, K::Object(part));
        ++count;
    }
    EXPECT_EQ(count, 3);
    EXPECT_EQ(PackedValue(K::Head(this->owner)->last), nullptr);

    // The same walk in a range-for.
    this->LinkThree();
    std::vector<typename K::M*> walked;
    // The temporary cursor lives until the loop ends, and its increment runs after the body, when
    // the part is already unlinked.
    for (auto* part : typename K::Cursor(K::Head(this->owner))) {
        K::Unlink(this->owner, K::Object(part));
        // Unlinking doesn't free the member, so the part may still be converted here.
        walked.push_back(K::Object(part));
    }
    EXPECT_EQ(walked, (std::vector<typename K::M*>{this->a, this->b, this->c}));
    EXPECT_EQ(PackedValue(K::Head(this->owner)->last), nullptr);
}

// Fixes the kind, so a test can use a and b directly, without the this-> that the typed suites
// need.
class SingleAggregationTest : public RelationContainerTest<PoolAggregationKind> {};

TEST_F(SingleAggregationTest, PredecessorOfTheOnlyChildIsTheChildItself) {
    PoolAggregationKind::Link(owner, a);
    EXPECT_EQ(SingleAggregation<3>::Predecessor(PoolAggregationKind::Part(a)), PoolAggregationKind::Part(a));
    PoolAggregationKind::Link(owner, b);
    // In the ring A, B the search from A runs through B and back to A, so the first child's
    // predecessor is the last child and not null.
    EXPECT_EQ(SingleAggregation<3>::Predecessor(PoolAggregationKind::Part(a)), PoolAggregationKind::Part(b));
}

} // namespace
