/*
 * Checks that FlushPendingRedraws clears the cache's valid state, whether the cache is empty or
 * filled, and destroys the elements in it.
 */
#include "edit/DrawnObjectCache.h"

#include "display/ListElem.h"
#include "display/Selection.h"
#include "store/TrackedAllocation.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

namespace {

// An element that counts its destructions.
class Counted : public ListElem {
public:
    ~Counted() override { ++destroyed; }
    static inline int destroyed = 0;
};

using DrawnObjectCacheTest = ScoreFixture;

} // namespace

TEST_F(DrawnObjectCacheTest, AFlushFreesTheCachedObjectsAndMakesTheNextBuildReadTheSheetAgain) {
    // With an empty cache the flush only clears the valid byte.
    DrawnObjectCache::SetValid();
    FlushPendingRedraws();
    EXPECT_FALSE(DrawnObjectCache::IsValid());

    // The counter is static, so it starts again from zero here. Three elements added must give
    // three destructions: the cache owns what it is given.
    Counted::destroyed = 0;
    for (int i = 0; i < 3; ++i)
        DrawnObjectCache::Get().Add(TrackedCreate<Counted>("DrawnObjectCacheTest", __LINE__));
    DrawnObjectCache::SetValid();
    FlushPendingRedraws();
    EXPECT_EQ(Counted::destroyed, 3);
    EXPECT_FALSE(DrawnObjectCache::Get().IsNotEmpty());
    EXPECT_FALSE(DrawnObjectCache::IsValid());
    DrawnObjectCache::Destroy();
}
