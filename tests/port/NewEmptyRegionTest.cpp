/*
 * Checks that a new region comes back non-null and empty, then releases it.
 */
#include "port/NewEmptyRegion.h"

#include "platform/gdi/Region.h"

#include <gtest/gtest.h>

TEST(NewEmptyRegionTest, IsEmptyAndReleased) {
    gdi::Region* region = NewEmptyRegion();
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(region->IsEmpty());
    DeleteRegion(region);
}
