/*
 * Checks that the registered shell texts are found by id as UTF-8, that an unknown id gives an
 * empty text, and that ids are unique.
 */
#include "platform/ui/StringTable.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <set>

using ui::StringTable;

TEST(StringTableTest, LooksUpTextsById) {
    const std::vector<std::pair<int, const char*>> cases = {
        {128, "ZunaDemo"},
        {57381, "Fichier introuvable"},
        {57382, "Port MIDI en cours d'utilisation par une autre application"},
        {57348, "Sélectionnez une ou plusieurs portées avant de cliquer sur OK"},
        {57366, "Impossible de coller, la mesure est pleine!"},
    };
    for (const auto& [id, text] : cases)
        EXPECT_EQ(StringTable::Load(id), QString::fromUtf8(text)) << id;
    EXPECT_TRUE(StringTable::Load(57390).isEmpty());
    EXPECT_FALSE(StringTable::Contains(57390));
}

TEST(StringTableTest, HoldsEachIdOnce) {
    std::set<int> ids;
    // insert reports false in second when the id was already there, which exposes a duplicate
    // entry.
    for (const StringTable::Entry& entry : StringTable::Entries())
        EXPECT_TRUE(ids.insert(entry.id).second) << entry.id;
    // value(4) is the fifth line of the text; with fewer lines it gives an empty string, so the
    // comparison fails without an out-of-range access.
    EXPECT_EQ(StringTable::Load(129).split('\n').value(4), QStringLiteral(".zun"));
}
