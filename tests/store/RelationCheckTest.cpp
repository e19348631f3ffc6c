// Every misuse of a relation container ends the process with the container's
// check text, file and line.
#include "RelationTestObjects.h"

#include <functional>

namespace {

// Builds one linked and one loose object for each family of containers; the cases then misuse
// them. A case must name the exact expression, file and line, so moving a check in a container
// header means changing the number here.
class RelationCheckTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        RelationObjects::RegisterClasses();
        owner = objects.NewOwner();
        // Stays without members, so it serves as the wrong owner in the cases that mix two owners.
        other = objects.NewOwner();
        linked = objects.NewMember();
        loose = objects.NewMember();
        // The same member sits in three containers of one owner at once, each with its own link
        // fields; the pool aggregation, double aggregation and collection tests all use it.
        PoolAggregationKind::Link(owner, linked);
        DoubleAggregationKind::Link(owner, linked);
        CollectionKind::Link(owner, linked);
        handles = objects.NewHandleSet();
        handle = objects.NewHandle();
        looseHandle = objects.NewHandle();
        TransientAggregationKind::Link(handles, handle);
        ring = objects.NewRingOwner();
        item = objects.NewRingItem();
        looseItem = objects.NewRingItem();
        RingKind::Link(ring, item);
    }

    struct Case {
        const char* name;
        std::function<void()> misuse;
        const char* expression;
        const char* file;
        int line;
    };
    // The misuse runs inside EXPECT_DEATH, in a child process. What a case changes before it stops
    // is gone for the next one, so the cases don't depend on their order.
    void ExpectAll(const std::vector<Case>& cases) {
        for (const Case& test : cases) {
            SCOPED_TRACE(test.name);
            EXPECT_DEATH(test.misuse(), AssertionText(test.expression, test.file, test.line));
        }
    }

    RelationObjects objects;
    Owner* owner = nullptr;
    Owner* other = nullptr;
    Member* linked = nullptr;
    Member* loose = nullptr;
    HandleSet* handles = nullptr;
    Handle* handle = nullptr;
    Handle* looseHandle = nullptr;
    RingOwner* ring = nullptr;
    RingItem* item = nullptr;
    RingItem* looseItem = nullptr;
};

// A ring element has no pointer to its owner, so the checks judge by next alone. That works
// because a lone element points to itself: next is null only while it is unlinked.
TEST_F(RelationCheckTest, SingleRing) {
    using K = RingKind;
    using Cursor = SingleRingCursor<1>;
    const char* file = "SingleRingExp";
    // The casts of nullptr pick the overload that takes a ring head; the one that takes an element
    // has its own check on another line. Constructor and Start are listed separately for the same
    // reason.
    ExpectAll({
        {"append linked", [&] { K::Link(ring, item); }, "t && t->next == NULL", file, 55},
        {"append null", [&] { K::Ring::AddLastObject(&ring->ring, nullptr); }, "t && t->next == NULL", file,
         55},
        {"insert linked", [&] { K::InsertAfter(ring, item, nullptr); }, "t && (Elem<1>*)t->next == NULL",
         file, 29},
        {"remove unlinked", [&] { K::Unlink(ring, looseItem); }, "t && t->next", file, 81},
        {"predecessor of unlinked", [&] { SingleRing<1>::Predecessor(K::Part(looseItem)); }, "b && b->next",
         file, 71},
        {"cursor on null head", [&] { Cursor cursor(static_cast<SingleRing<1>*>(nullptr)); }, "p", file, 107},
        {"cursor on unlinked element", [&] { Cursor cursor(K::Part(looseItem)); }, "p->next", file, 99},
        {"start on null head", [&] { Cursor().Start(static_cast<SingleRing<1>*>(nullptr)); }, "p", file, 124},
        {"start on unlinked element", [&] { Cursor().Start(K::Part(looseItem)); }, "p && p->next", file, 114},
    });
}

// Here each child knows its owner through source, so the checks can also tell a child of one owner
// from a child of another.
TEST_F(RelationCheckTest, SingleAggregationOfPoolObjects) {
    using K = PoolAggregationKind;
    using A = SingleAggregation<3>;
    const char* file = "SingleAggregationExp";
    ExpectAll({
        {"parent of null", [] { A::Par(nullptr); }, "b", file, 184},
        {"append linked", [&] { K::Link(other, linked); }, "s && b && !(b -> source)", file, 191},
        {"append without owner", [&] { A::AddLast(nullptr, K::Part(loose)); }, "s && b && !(b -> source)",
         file, 191},
        {"insert linked", [&] { K::InsertAfter(owner, linked, nullptr); }, "t && s && par(t) == NULL", file,
         205},
        {"insert without owner", [&] { A::InsertAfter(nullptr, K::Part(loose), nullptr); },
         "t && s && par(t) == NULL", file, 205},
        {"insert after a child of another owner", [&] { K::InsertAfter(other, loose, linked); },
         "!after || par(after) == s", file, 206},
        {"predecessor of unlinked", [&] { A::Predecessor(K::Part(loose)); }, "b && b->next", file, 239},
        {"remove null", [] { A::Remove(nullptr); }, "t", file, 252},
        {"remove unlinked", [&] { K::Unlink(owner, loose); }, "t && t && s", file, 254},
        {"cursor on null owner", [] { SingleAggregationCursor<3> cursor(nullptr); }, "s", file, 279},
        {"cursor on unlinked child", [&] { SingleAggregationCursor<3>().SetChild(K::Part(loose)); },
         "t && t -> source && t -> next", file, 289},
    });
}

// The expressions are those of the pool variant, but SingleAggregation<1> has its own copies of
// the checks further up in the same header. The line is thus what proves that the transient code
// ran.
TEST_F(RelationCheckTest, SingleAggregationOfTransientObjects) {
    using K = TransientAggregationKind;
    using A = SingleAggregation<1>;
    const char* file = "SingleAggregationExp";
    ExpectAll({
        {"parent of null", [] { A::Par(nullptr); }, "b", file, 23},
        {"append linked", [&] { K::Link(handles, handle); }, "s && b && !(b -> source)", file, 30},
        {"predecessor of unlinked", [&] { A::Predecessor(K::Part(looseHandle)); }, "b && b->next", file, 78},
        {"remove null", [] { A::Remove(nullptr); }, "t", file, 91},
        {"remove unlinked", [&] { K::Unlink(handles, looseHandle); }, "t && t && s", file, 93},
        {"cursor on null owner", [] { SingleAggregationCursor<1> cursor(nullptr); }, "s", file, 118},
    });
}

TEST_F(RelationCheckTest, DoubleAggregation) {
    using K = DoubleAggregationKind;
    using A = DoubleAggregation<3>;
    const char* file = "DoubleAggregationExp";
    ExpectAll({
        {"parent of null", [] { A::Par(nullptr); }, "b", file, 169},
        {"append linked", [&] { K::Link(other, linked); }, "s && b && !(b -> source)", file, 176},
        {"insert linked", [&] { K::InsertAfter(owner, linked, nullptr); }, "t && s && par(t) == NULL", file,
         192},
        {"insert after a child of another owner", [&] { K::InsertAfter(other, loose, linked); },
         "!after || par(after) == s", file, 193},
        {"remove null", [] { A::Remove(nullptr); }, "t", file, 231},
        {"remove unlinked", [&] { K::Unlink(owner, loose); }, "t && t && s", file, 233},
        {"cursor on null owner", [] { DoubleAggregationCursor<3> cursor(nullptr); }, "s", file, 258},
        {"cursor on unlinked child", [&] { DoubleAggregationCursor<3>().SetChild(K::Part(loose)); },
         "t && t -> source && t -> next && t -> prev", file, 269},
    });
}

// Members carry a next pointer and no owner, so Remove has to be told the collection and then
// verify that the member is really in it.
TEST_F(RelationCheckTest, SingleCollection) {
    using K = CollectionKind;
    using A = SingleCollection<3>;
    const char* file = "SingleCollectionExp";
    // An unlinked member has no predecessor and stops at 212. A member linked elsewhere does have
    // one, passes that line and is caught only at 215. This is tried with an empty and with a
    // filled wrong collection, as both must end in the same check.
    ExpectAll({
        {"append linked", [&] { K::Link(other, linked); }, "s && b && !(b -> next)", file, 159},
        {"next of null", [] { A::Next(nullptr); }, "b", file, 191},
        {"predecessor of null", [] { A::Predecessor(nullptr); }, "b", file, 198},
        {"remove without owner", [&] { A::Remove(nullptr, K::Part(linked)); }, "t && s", file, 210},
        {"remove unlinked", [&] { K::Unlink(owner, loose); }, "tprev", file, 212},
        {"remove a member of another collection", [&] { K::Unlink(other, linked); }, "ptr == t", file, 215},
        {"remove a member of another, non-empty collection",
         [&] {
             // Fills the wrong collection within the child process only; for the cases after this
             // one the member is still loose.
             K::Link(other, loose);
             K::Unlink(other, linked);
         },
         "ptr == t", file, 215},
        {"cursor on null owner", [] { SingleCollectionCursor<3> cursor(nullptr); }, "s", file, 238},
    });
}

} // namespace
