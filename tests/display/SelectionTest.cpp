/*
 * Checks a selection as a counted handle on a shared list of elements, and the iterator that walks
 * that list in both directions. Each test fills selections with one-letter elements, then reads
 * the order back as a string, so links broken by an insertion, removal or move show up as a wrong
 * word. A counter of destroyed elements shows when the list lets go of what it owns.
 */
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
    // Shared by all tests in the process, so SetUp has to zero it before a test compares it with
    // an exact number.
    static inline int destroyed = 0;
};

Named* MakeInSelectionTest(char name) {
    return TrackedCreate<Named>("SelectionTest", __LINE__, name);
}

std::string ForwardInSelectionTest(Selection& s) {
    std::string names;
    for (ListElem* e : SelectionIterator(s))
        names += static_cast<Named*>(e)->name;
    return names;
}

// Previous on an iterator that has not moved yet starts at the last element, so "eabz" reads back
// as "zbae".
std::string BackwardInSelectionTest(Selection& s) {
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
    a->Add(MakeInSelectionTest('e'));
    {
        Selection b;
        b = *a;
        b.Add(MakeInSelectionTest('f'));
        Selection c(b);
        EXPECT_EQ(c.UseCount(), 3);
        // Both handles already hold the same list, so the count must stay at 3: a, b and c.
        c = b;
        EXPECT_EQ(c.UseCount(), 3) << "assigning a handle of the same list";
        c = c;
        EXPECT_EQ(ForwardInSelectionTest(c), "ef");
    }
    // The inner handles are gone but a still holds the list; deleting a then destroys both
    // elements.
    EXPECT_EQ(Named::destroyed, 0);
    EXPECT_EQ(ForwardInSelectionTest(*a), "ef");
    delete a;
    EXPECT_EQ(Named::destroyed, 2);
}

TEST_F(SelectionTest, ElementsAreLinkedWhereAsked) {
    Selection s;
    Named* a = MakeInSelectionTest('a');
    Named* b = MakeInSelectionTest('b');
    s.Add(a);
    s.Add(b);
    // A null predecessor puts the element at the head.
    s.InsertAfter(MakeInSelectionTest('e'), nullptr);
    EXPECT_EQ(ForwardInSelectionTest(s), "eab");
    s.InsertAfter(MakeInSelectionTest('z'), b);
    EXPECT_EQ(ForwardInSelectionTest(s), "eabz");
    EXPECT_EQ(BackwardInSelectionTest(s), "zbae");

    Selection other;
    ListElem* z = nullptr;
    for (ListElem* e : SelectionIterator(s))
        z = e;
    // Remove unlinks without destroying, so z can join another selection, where it must stand
    // alone.
    s.Remove(z);
    s.Add(MakeInSelectionTest('y'));
    EXPECT_EQ(ForwardInSelectionTest(s), "eaby") << "removing the last makes its predecessor the last";
    other.Add(z);
    EXPECT_EQ(ForwardInSelectionTest(other), "z");
}

TEST_F(SelectionTest, AWalkKeepsTheEndsItStartedWith) {
    Selection s;
    s.Add(MakeInSelectionTest('a'));
    SelectionIterator walk(s);
    s.Add(MakeInSelectionTest('b'));
    EXPECT_EQ(static_cast<Named*>(walk.Next())->name, 'a');
    EXPECT_EQ(walk.Next(), nullptr);
}

TEST_F(SelectionTest, MoveAllFromAppendsAndEmptiesTheSource) {
    Selection target, source, empty;
    target.Add(MakeInSelectionTest('c'));
    source.Add(MakeInSelectionTest('a'));
    source.Add(MakeInSelectionTest('b'));
    target.MoveAllFrom(empty);
    EXPECT_EQ(ForwardInSelectionTest(target), "c");
    target.MoveAllFrom(source);
    EXPECT_EQ(ForwardInSelectionTest(target), "cab");
    EXPECT_FALSE(source.IsNotEmpty());
    target.MoveAllFrom(target);
    EXPECT_EQ(ForwardInSelectionTest(target), "cab");
}

TEST_F(SelectionTest, ClearEmptiesEverySharingHandle) {
    Selection a;
    a.Add(MakeInSelectionTest('a'));
    Selection b(a);
    // Clear empties the shared list and does not detach b: what a adds later is seen through b.
    b.Clear();
    EXPECT_EQ(Named::destroyed, 1);
    EXPECT_FALSE(a.IsNotEmpty());
    a.Add(MakeInSelectionTest('b'));
    EXPECT_EQ(ForwardInSelectionTest(b), "b");
}

} // namespace

TEST_F(SelectionTest, ALoneHandleAssignedToItselfKeepsItsList) {
    Selection s;
    s.Add(MakeInSelectionTest('a'));
    Selection& same = s;
    // With a count of 1, releasing the old list before taking the new one would destroy 'a'.
    s = same;
    EXPECT_EQ(s.UseCount(), 1);
    EXPECT_EQ(ForwardInSelectionTest(s), "a");
    EXPECT_EQ(Named::destroyed, 0);
}
