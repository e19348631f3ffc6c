#include "display/Selection.h"
#include "display/ListElem.h"
#include "display/SelectionIterator.h"
#include "store/PointerHooks.h"
#include "store/TrackedAllocation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An element named by a letter that counts its destructions.
class Named : public ListElem {
public:
    explicit Named(char name) : name(name) {}
    ~Named() override { ++destroyed; }
    char name;
    static inline int destroyed = 0;
};

Named* Make(char name) {
    return TrackedCreate<Named>("SelectionTest", __LINE__, name);
}

std::string Forward(Selection& s) {
    std::string names;
    for (ListElem* e : SelectionIterator(s))
        names += static_cast<Named*>(e)->name;
    return names;
}

std::string Backward(Selection& s) {
    std::string names;
    SelectionIterator walk(s);
    while (ListElem* e = walk.Previous())
        names += static_cast<Named*>(e)->name;
    return names;
}

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        PointerHooks::Install();
        Named::destroyed = 0;
    }
};

TEST_F(SelectionTest, ANewSelectionIsEmpty) {
    Selection s;
    EXPECT_FALSE(s.IsNotEmpty());
    SelectionIterator walk(s);
    EXPECT_EQ(walk.Next(), nullptr);
    EXPECT_EQ(walk.Previous(), nullptr);
    SelectionIterator unstarted;
    EXPECT_EQ(unstarted.Next(), nullptr);
}

TEST_F(SelectionTest, HandlesShareOneListAndTheLastDestroysItsElements) {
    auto* a = new Selection;
    a->Add(Make('e'));
    {
        Selection b;
        b = *a;
        b.Add(Make('f'));
        Selection c(b);
        EXPECT_EQ(c.UseCount(), 3);
        c = b;
        EXPECT_EQ(c.UseCount(), 3) << "assigning a handle of the same list";
        c = c;
        EXPECT_EQ(Forward(c), "ef");
    }
    EXPECT_EQ(Named::destroyed, 0);
    EXPECT_EQ(Forward(*a), "ef");
    delete a;
    EXPECT_EQ(Named::destroyed, 2);
}

TEST_F(SelectionTest, ElementsAreLinkedWhereAsked) {
    Selection s;
    Named* a = Make('a');
    Named* b = Make('b');
    s.Add(a);
    s.Add(b);
    s.InsertAfter(Make('e'), nullptr);
    EXPECT_EQ(Forward(s), "eab");
    s.InsertAfter(Make('z'), b);
    EXPECT_EQ(Forward(s), "eabz");
    EXPECT_EQ(Backward(s), "zbae");

    Selection other;
    ListElem* z = nullptr;
    for (ListElem* e : SelectionIterator(s))
        z = e;
    s.Remove(z);
    s.Add(Make('y'));
    EXPECT_EQ(Forward(s), "eaby") << "removing the last makes its predecessor the last";
    other.Add(z);
    EXPECT_EQ(Forward(other), "z");
}

TEST_F(SelectionTest, AWalkKeepsTheEndsItStartedWith) {
    Selection s;
    s.Add(Make('a'));
    SelectionIterator walk(s);
    s.Add(Make('b'));
    EXPECT_EQ(static_cast<Named*>(walk.Next())->name, 'a');
    EXPECT_EQ(walk.Next(), nullptr);
}

TEST_F(SelectionTest, MoveAllFromAppendsAndEmptiesTheSource) {
    Selection target, source, empty;
    target.Add(Make('c'));
    source.Add(Make('a'));
    source.Add(Make('b'));
    target.MoveAllFrom(empty);
    EXPECT_EQ(Forward(target), "c");
    target.MoveAllFrom(source);
    EXPECT_EQ(Forward(target), "cab");
    EXPECT_FALSE(source.IsNotEmpty());
    target.MoveAllFrom(target);
    EXPECT_EQ(Forward(target), "cab");
}

TEST_F(SelectionTest, ClearEmptiesEverySharingHandle) {
    Selection a;
    a.Add(Make('a'));
    Selection b(a);
    b.Clear();
    EXPECT_EQ(Named::destroyed, 1);
    EXPECT_FALSE(a.IsNotEmpty());
    a.Add(Make('b'));
    EXPECT_EQ(Forward(b), "b");
}

} // namespace

TEST_F(SelectionTest, ALoneHandleAssignedToItselfKeepsItsList) {
    Selection s;
    s.Add(Make('a'));
    Selection& same = s;
    s = same;
    EXPECT_EQ(s.UseCount(), 1);
    EXPECT_EQ(Forward(s), "a");
    EXPECT_EQ(Named::destroyed, 0);
}
