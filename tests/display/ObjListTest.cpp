/*
 * Checks that iteration yields objects in insertion order, then null; the made-up addresses are
 * only compared and must not be dereferenced.
 */
#include "display/ObjList.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjListTest, IteratesFromTheFirstObjectToTheEnd) {
    ObjList list;
    EXPECT_EQ(list.Begin().PostIncrement(), nullptr);
    auto* a = reinterpret_cast<DrawPatch*>(0x10);
    auto* b = reinterpret_cast<DrawPatch*>(0x20);
    list.Add(a);
    list.Add(b);
    ObjListIterator it = list.Begin();
    EXPECT_EQ(it.PostIncrement(), a);
    EXPECT_EQ(it.PostIncrement(), b);
    EXPECT_EQ(it.PostIncrement(), nullptr);
}

} // namespace
