/*
 * Pins down the table that maps a document's font names to system names: its order, its lookups,
 * its packed byte form and the hook that fills it from a document. While a pair's system name is
 * "?", a lookup hands back the document name, until SetSystemName gives the pair a real one. The
 * byte form is a run of NUL-ended names, document name then system name, closed by one more NUL.
 * The collector belongs to the class and not to one list, so a test that installs it must also
 * remove it.
 */
#include "port/FontList.h"
#include "port/FontPair.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::string> DocNames(const FontList& list) {
    std::vector<std::string> names;
    for (FontPair* pair = list.First(); pair; pair = pair->next)
        names.push_back(pair->docFontName);
    return names;
}
} // namespace

TEST(FontListTest, KeepsPairsInByteOrderOfDocumentName) {
    FontList list;
    list.Add("Times", "?");
    list.Add("Arial", "Arial");
    list.Add("arial", "?");
    list.Add("Courier New", "Liberation Mono");
    // Byte order puts capitals before small letters, so "arial" comes after "Times", and names
    // that differ only in case are separate entries.
    EXPECT_EQ(DocNames(list), (std::vector<std::string>{"Arial", "Courier New", "Times", "arial"}));
    EXPECT_TRUE(list.Contains("arial"));
    EXPECT_FALSE(list.Contains("ARIAL"));
    EXPECT_EQ(list.Count(), 4);
}

TEST(FontListTest, LookupSubstitutesOnlyRealSystemNames) {
    FontList list;
    list.Add("Courier New", "Liberation Mono");
    list.Add("Brunatelo", "?");
    const char* missing = "Varentolo";
    EXPECT_STREQ(list.Lookup("Courier New"), "Liberation Mono");
    EXPECT_STREQ(list.Lookup("Brunatelo"), "Brunatelo");
    // Compares pointers, not text: an unknown name must come back as the caller's own pointer.
    EXPECT_EQ(list.Lookup(missing), missing);
    list.First()->SetSystemName("Brunatelo Pro");
    EXPECT_STREQ(list.Lookup("Brunatelo"), "Brunatelo Pro");
}

TEST(FontListTest, StoredFormRoundTrips) {
    FontList list;
    EXPECT_EQ(list.GetMultiStringSize(), 1);
    list.Add("Courier New", "Arial");
    // 11 + 1 bytes for the document name, 5 + 1 for the system name and 1 closing NUL make 19; an
    // empty list needs only the closing NUL.
    ASSERT_EQ(list.GetMultiStringSize(), 19);
    char buffer[19];
    ASSERT_TRUE(list.WriteMultiString(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer, 19), std::string("Courier New\0Arial\0\0", 19));
    EXPECT_FALSE(list.WriteMultiString(buffer, 18));

    FontList read;
    read.ParseMultiString(buffer, sizeof buffer);
    EXPECT_EQ(DocNames(read), std::vector<std::string>{"Courier New"});
    EXPECT_STREQ(read.Lookup("Courier New"), "Arial");
}

TEST(FontListTest, DamagedStoredFormsAddOnlyWholePairs) {
    struct Case {
        std::string bytes;
        int pairs;
    } cases[] = {
        {std::string("A\0B\0C\0D\0\0", 9), 2},
        {std::string("A\0B\0C\0D", 7), 1},  // last name without its NUL
        {std::string("A\0B\0C\0\0", 7), 1}, // a document name without a system name
        {std::string("ABC", 3), 0},         // no terminator at all
        {std::string("", 0), 0},
        {std::string("A\0B\0A\0C\0\0", 9), 1}, // a document name stored twice keeps its first pair
    };
    for (const Case& c : cases) {
        FontList list;
        list.ParseMultiString(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(list.Count(), c.pairs) << c.bytes.size();
    }
}

TEST(FontListDeathTest, PairNeedsBothNames) {
    EXPECT_DEATH(FontPair(nullptr, "?"), "fontDoc && fontSys, file FontList, line 26");
}

TEST(FontListTest, CollectingDocumentFontsRunsTheInstalledWalkOnTheTable) {
    // Static because a lambda without captures cannot reach an ordinary local variable.
    static FontList* walked = nullptr;
    FontList::InstallDocumentFontsCollector([](FontList& list) {
        walked = &list;
        list.Add("Zuna Collected Face", "?");
    });
    FontList list;
    list.CollectDocumentFonts();
    FontList::InstallDocumentFontsCollector(nullptr);
    EXPECT_EQ(walked, &list);
    EXPECT_TRUE(list.Contains("Zuna Collected Face"));
}

TEST(FontListDeathTest, CollectingWithoutAnInstalledWalkFails) {
    FontList::InstallDocumentFontsCollector(nullptr);
    FontList list;
    EXPECT_DEATH(list.CollectDocumentFonts(), "DocumentFontsCollector, file FontList");
}
