/*
 * Checks the list of recent files in memory and through the registry. A saved list is read back by
 * a second list object, after some of its stored values have been replaced with unusable ones.
 */
#include "platform/registry/RecentFileList.h"

#include "support/ScopedConfigFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::string> Paths(const RecentFileList& list) {
    std::vector<std::string> paths;
    for (int i = 0; i < list.Count(); ++i)
        paths.push_back(list.Path(i));
    return paths;
}
} // namespace

TEST(RecentFileListTest, NewestFirstWithoutDuplicatesAndAtMostFour) {
    RecentFileList list;
    for (const char* path : {"/a.zun", "/b.zun", "/c.zun", "/a.zun", "/d.zun", "/e.zun"})
        list.Add(path);
    // Adding "/a.zun" again moves it to the front instead of repeating it, and the sixth path
    // pushes out "/b.zun", by then the oldest.
    EXPECT_EQ(Paths(list), (std::vector<std::string>{"/e.zun", "/d.zun", "/a.zun", "/c.zun"}));
    list.Remove(1);
    // An index past the end is ignored.
    list.Remove(7);
    EXPECT_EQ(Paths(list), (std::vector<std::string>{"/e.zun", "/a.zun", "/c.zun"}));
    EXPECT_EQ(list.Path(3), "");
}

TEST(RecentFileListTest, RoundTripThroughTheRegistryDropsStaleAndDamagedEntries) {
    ScopedConfigFolder folder;
    RecentFileList empty;
    EXPECT_FALSE(empty.Load());

    RecentFileList list;
    for (const char* path : {"/w.zun", "/x.zun", "/y.zun", "/z.zun"})
        list.Add(path);
    ASSERT_TRUE(list.Save());
    list.Remove(0);
    list.Remove(0);
    ASSERT_TRUE(list.Save());
    RegistryKey key = RecentFileList::OpenKey(false);
    EXPECT_EQ(key.QueryBytes("File1", RegistryType::String), "/x.zun");
    // Saving two paths over four must also remove the values left over from the longer list.
    EXPECT_FALSE(key.Query("File3"));

    // A wrong type and a path one character too long are both skipped, without failing the load.
    key.WriteInt32("File3", 5);
    key.WriteString("File4", std::string(RecentFileList::kMaxPathLength + 1, 'p'));
    RecentFileList loaded;
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(Paths(loaded), (std::vector<std::string>{"/x.zun", "/w.zun"}));
}
