// The typed relation cursor over each container kind: walks, ends and turns,
// placing on a child in both forms, and the checks of the container cores.
#include "model/structure/iterators/IteratorWorld.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "platform/DebugChecks.h"
#include "support/KeptTypes.h"

#include <cstring>

namespace itertest {
namespace {

static_assert(PlaceableRelation<PageSystems> && PlaceableRelation<SystemMeasures> &&
              !PlaceableRelation<MeasureSymbolRing>);

template <class R> class TypedCursorTest : public IteratorWorld {
protected:
    using Owner = typename R::Parent;
    using Child = typename R::Child;

    // An owner with n children, named A, B, C in their order.
    Owner* Family(int n) {
        Owner* owner = nullptr;
        if constexpr (std::is_same_v<R, PageSystems>) owner = AddPage();
        if constexpr (std::is_same_v<R, SystemMeasures>) owner = AddSystem(AddPage());
        if constexpr (std::is_same_v<R, MeasureSymbolRing>) owner = AddMeasure(AddSystem(AddPage()));
        children.clear();
        for (int i = 0; i < n; ++i) {
            if constexpr (std::is_same_v<R, PageSystems>) children.push_back(AddSystem(owner));
            if constexpr (std::is_same_v<R, SystemMeasures>) children.push_back(AddMeasure(owner));
            if constexpr (std::is_same_v<R, MeasureSymbolRing>) children.push_back(AddSymbol(owner, false));
        }
        return owner;
    }

    // The children yielded by the steps ('n' Next, 'p' Previous), as letters, "-" for null.
    std::string Steps(TypedCursor<R>& cursor, const std::string& steps) const {
        std::string yielded;
        for (char step : steps) {
            Child* child = step == 'n' ? cursor.Next(0) : cursor.Previous(0);
            auto at = std::find(children.begin(), children.end(), child);
            yielded += std::string(yielded.empty() ? "" : " ") +
                       (child == nullptr       ? "-"
                        : at == children.end() ? "?"
                                               : std::string(1, 'A' + (at - children.begin())));
        }
        return yielded;
    }

    // The letter of a child: A, B, C in their order, '?' for another.
    char Name(Child* child) const {
        auto at = std::find(children.begin(), children.end(), child);
        return at == children.end() ? '?' : char('A' + (at - children.begin()));
    }

    void Unlink(Owner* owner, Child* child) {
        if constexpr (std::is_same_v<R, PageSystems>)
            SingleAggregation<3>::Remove(Bot2T<TSystem, 2, 3>::PartOf(child));
        if constexpr (std::is_same_v<R, SystemMeasures>)
            DoubleAggregation<3>::Remove(BotT<TMeasure, 3, 3>::PartOf(child));
        if constexpr (std::is_same_v<R, MeasureSymbolRing>)
            SingleCollection<3>::Remove(Top3T<TMeasure, 6, 3>::PartOf(owner),
                                        Bot3T<TSymbol, 6, 3>::PartOf(child));
    }

    std::vector<Child*> children;
};

using RelationsInTypedCursorTest = ::testing::Types<PageSystems, SystemMeasures, MeasureSymbolRing>;
TYPED_TEST_SUITE(TypedCursorTest, RelationsInTypedCursorTest);

// The cursors that can be placed on a child.
template <class R> struct PlaceableCursorRelation : std::bool_constant<PlaceableRelation<R>> {};
template <class R> class PlacedTypedCursorTest : public TypedCursorTest<R> {};
using PlaceableRelations = KeptTypes<PlaceableCursorRelation, RelationsInTypedCursorTest>;
TYPED_TEST_SUITE(PlacedTypedCursorTest, PlaceableRelations);

TYPED_TEST(TypedCursorTest, WalksStopAtTheEndsAndTurnNextToThem) {
    struct Case {
        int children;
        const char* steps;
        const char* yielded;
    };
    const Case cases[] = {
        {0, "np", "- -"},
        {1, "nn", "A -"},
        {1, "pp", "A -"},
        {1, "np", "A A"}, // a turn in a ring of one yields the child again
        {3, "nnnnnppppn", "A B C - - C B A - A"},
        {3, "np", "A C"}, // after Next has yielded the first child, backward is the last
        {3, "pn", "C A"}, // and after Previous has yielded the last, forward is the first
        {3, "ppppn", "C B A - A"},
    };
    for (const Case& test : cases) {
        TypedCursor<TypeParam> cursor;
        EXPECT_EQ(this->Steps(cursor, "np"), "- -") << "unstarted";
        cursor.SetParent(this->Family(test.children));
        EXPECT_EQ(this->Steps(cursor, test.steps), test.yielded) << test.children << " " << test.steps;
    }
}

TYPED_TEST(TypedCursorTest, ConstructedOnAParentYieldsItsFirstChild) {
    TypedCursor<TypeParam> cursor(this->Family(2));
    EXPECT_EQ(this->Steps(cursor, "nnn"), "A B -");
    cursor.SetParent(this->Family(1));
    EXPECT_EQ(this->Steps(cursor, "n"), "A");
}

// The walk along the links yields what a cursor's range walk yields, for
// none, one and several children, and after a child has been unlinked.
TYPED_TEST(TypedCursorTest, TheWalkAlongTheLinksYieldsTheCursorsChildren) {
    const auto names = [this](auto&& walk) {
        std::string yielded;
        for (auto* child : walk)
            yielded += this->Name(child);
        return yielded;
    };
    for (int n : {0, 1, 3}) {
        auto* owner = this->Family(n);
        EXPECT_EQ(names(LinkedChildren<TypeParam>(owner)), names(TypedCursor<TypeParam>(owner))) << n;
        EXPECT_EQ(names(LinkedChildren<TypeParam>(owner)).size(), std::size_t(n));
    }
    auto* owner = this->Family(3);
    this->Unlink(owner, this->children[2]);
    EXPECT_EQ(names(LinkedChildren<TypeParam>(owner)), "AB");
}

// A walk along the links whose body unlinks a child breaks the rule of
// LinkedChildren.h: builds with debug checks stop it at its next step, before
// it follows the unlinked child's link.
TYPED_TEST(TypedCursorTest, AWalkAlongTheLinksDuringWhichARingIsEditedStops) {
    if constexpr (!kDebugChecks) GTEST_SKIP() << "built without the debug checks";
    auto* owner = this->Family(3);
    EXPECT_DEATH(
        {
            for (auto* child : LinkedChildren<TypeParam>(owner))
                this->Unlink(owner, child);
        },
        "ring edited during a walk along its links");
}

TYPED_TEST(PlacedTypedCursorTest, PlacedOnAChildContinuesAroundIt) {
    struct Case {
        int children;
        int child;
        const char* steps;
        const char* yielded;
    };
    const Case cases[] = {{3, 1, "nn", "C -"},    {3, 1, "pp", "A -"}, {3, 2, "n", "-"}, {3, 2, "pp", "B A"},
                          {3, 0, "nnn", "B C -"}, {3, 0, "p", "-"},    {1, 0, "n", "-"}, {1, 0, "p", "-"}};
    for (const Case& test : cases) {
        for (bool withParent : {false, true}) {
            this->Family(test.children);
            TypedCursor<TypeParam> cursor;
            if (withParent)
                cursor.SetChild(nullptr, this->children[test.child]); // the parent is not used
            else
                cursor.SetChild(this->children[test.child]);
            EXPECT_EQ(this->Steps(cursor, test.steps), test.yielded)
                << test.children << " " << test.child << " " << test.steps;
        }
    }
}

// A range-for walks the children first to last and ends at the last; the body
// may unlink the child it is on, and the walk goes on with the one after it.
TYPED_TEST(TypedCursorTest, RangeWalkYieldsTheChildrenInOrderAndSurvivesUnlinking) {
    struct Case {
        int children;
        const char* unlinked; // the children unlinked when the walk is on them
        const char* walked;
        const char* left;
    };
    const Case cases[] = {
        {0, "", "", ""},          {1, "", "A", "A"},        {3, "", "A B C", "A B C"},
        {1, "A", "A", ""},        {3, "A", "A B C", "B C"}, {3, "B", "A B C", "A C"},
        {3, "C", "A B C", "A B"}, {3, "ABC", "A B C", ""},
    };
    for (const Case& test : cases) {
        auto* owner = this->Family(test.children);
        std::string walked;
        for (auto* child : TypedCursor<TypeParam>(owner)) {
            const char name = this->Name(child);
            walked += std::string(walked.empty() ? "" : " ") + name;
            if (std::strchr(test.unlinked, name)) this->Unlink(owner, child);
        }
        EXPECT_EQ(walked, test.walked) << test.children << " " << test.unlinked;
        TypedCursor<TypeParam> left(owner);
        EXPECT_EQ(this->Steps(left, std::string(test.children - std::strlen(test.unlinked), 'n')), test.left)
            << test.children << " " << test.unlinked;
    }
}

// A range-for starts wherever the cursor stands.
TYPED_TEST(PlacedTypedCursorTest, RangeWalkContinuesFromAPlacedCursor) {
    this->Family(3);
    TypedCursor<TypeParam> cursor;
    cursor.SetChild(this->children[0]);
    std::string walked;
    for (auto* child : cursor)
        walked += this->Name(child);
    EXPECT_EQ(walked, "BC");
}

// The checks are the container's: a walk needs a parent, placing needs a linked child.
template <class R> class TypedCursorDeathTest : public TypedCursorTest<R> {};
TYPED_TEST_SUITE(TypedCursorDeathTest, RelationsInTypedCursorTest);

TYPED_TEST(TypedCursorDeathTest, NullParentAndUnlinkedChildStop) {
    const std::string parentText =
        std::is_same_v<TypeParam, PageSystems>      ? AssertionText("s", "SingleAggregationExp", 279)
        : std::is_same_v<TypeParam, SystemMeasures> ? AssertionText("s", "DoubleAggregationExp", 258)
                                                    : AssertionText("s", "SingleCollectionExp", 238);
    EXPECT_DEATH({ TypedCursor<TypeParam> cursor(nullptr); }, parentText);
    EXPECT_DEATH(
        {
            TypedCursor<TypeParam> cursor;
            cursor.SetParent(nullptr);
        },
        parentText);

    if constexpr (PlaceableRelation<TypeParam>) {
        const std::string childText =
            std::is_same_v<TypeParam, PageSystems>
                ? AssertionText("t && t -> source && t -> next", "SingleAggregationExp", 289)
                : AssertionText("t && t -> source && t -> next && t -> prev", "DoubleAggregationExp", 269);
        this->Family(1);
        typename TestFixture::Child* unlinked = this->children[0];
        if constexpr (std::is_same_v<TypeParam, PageSystems>)
            SingleAggregation<3>::Remove(Bot2T<TSystem, 2, 3>::PartOf(unlinked));
        else
            DoubleAggregation<3>::Remove(BotT<TMeasure, 3, 3>::PartOf(unlinked));
        EXPECT_DEATH(
            {
                TypedCursor<TypeParam> cursor;
                cursor.SetChild(unlinked);
            },
            childText);
    }
}

} // namespace
} // namespace itertest
