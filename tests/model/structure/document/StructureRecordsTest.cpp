// The records of the document, its pages, systems and the page and measure
// preferences as the class table knows them: name, size, pointer fields, the
// fields the byte-order swap reverses, and the restore of a loaded object,
// which writes the virtual-table word and nothing else.
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/preferences/PagePref.h"
#include "store/PointerFieldList.h"
#include "support/PersistentFrameChecks.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// Keeps the order in which the record lists its fields, so the comparison below is sensitive to
// order as well as content: Document must give 4, 16, 8, 20, 12, not the sorted offsets.
std::vector<int32_t> PointersOf(const ClassRegistration& record) {
    std::vector<int32_t> offsets;
    for (int i = 0; i < record.PointerFields()->Size(); ++i)
        offsets.push_back(record.PointerFields()->At(i));
    return offsets;
}

TEST(StructureRecordsTest, RegistrationSwapAndRestoreFollowTheRecords) {
    const struct Case {
        const ClassRegistration& record;
        const char* name;
        int size;
        // Each offset here also appears as a Word32 in the same case's swapped image, since a
        // pointer field is reversed like other four-byte values. A pointer added to a record
        // therefore needs an entry in both lists.
        std::vector<int32_t> pointers;
        // Bytes outside the listed words are expected to stay as they were. For Document, the
        // words cover bytes 4 to 25 and 148 to 149, which leaves 0 to 3 and 26 to 147 untouched.
        std::vector<uint8_t> swapped;
    } cases[] = {
        {Document::Record,
         "Document",
         150,
         {4, 16, 8, 20, 12},
         ExpectedSwapImage(
             150, {Word32(4), Word32(8), Word32(12), Word32(16), Word32(20), Word16(24), Word16(148)})},
        {Page::Record,
         "Page",
         40,
         {4, 8, 12, 16},
         ExpectedSwapImage(40, {Word32(4), Word32(8), Word32(12), Word32(16), Word16(20), Word16(22),
                                Word32(24), Word32(28), Word32(32), Word32(36)})},
        {System::Record,
         "System",
         42,
         {4, 8, 12, 16, 20},
         ExpectedSwapImage(42, {Word32(4), Word32(8), Word32(12), Word32(16), Word32(20), Word32(24),
                                Word32(28), Word32(32), Word32(36), Word16(40)})},
        {PagePref::Record,
         "PagePref",
         70,
         {4, 8, 12, 16, 24},
         ExpectedSwapImage(70, {Word32(4), Word32(8), Word32(12), Word32(16), Word32(24), Word32(28),
                                Word32(32), Word32(36), Word32(40), Word32(44), Word32(48), Word32(52),
                                Word32(56), Word32(60), Word16(64), Word16(66)})},
        {MeasurePreferences::Record,
         "MeasurePreferences",
         64,
         {4, 8, 12, 16, 24},
         ExpectedSwapImage(64,
                           {Word32(4), Word32(8), Word32(12), Word32(16), Word32(24), Word16(30), Word16(32),
                            Word16(34), Word16(36), Word16(38), Word16(40), Word16(42), Word32(44),
                            Word32(48), Word16(54), Word16(56), Word16(58), Word16(60), Word16(62)})},
    };
    // The checks are EXPECTs, so one mismatch does not hide the others, and the appended name
    // tells which record failed.
    for (const Case& c : cases) {
        Administrator& creator = *c.record.Creator();
        EXPECT_STREQ(c.record.Name(), c.name);
        EXPECT_EQ(c.record.Size(), c.size) << c.name;
        EXPECT_EQ(PointersOf(c.record), c.pointers) << c.name;
        EXPECT_EQ(SwappedImage(creator, c.size), c.swapped) << c.name;
        // SwapBytes works in place and the cases are const, so the second swap runs on a copy.
        std::vector<uint8_t> twice = c.swapped;
        creator.SwapBytes(twice.data());
        // Reversing a word twice restores it, so the result must equal the image with no words
        // swapped.
        EXPECT_EQ(twice, ExpectedSwapImage(c.size, {})) << c.name;
        // The word at offset 0 is the one that restoring writes, and no swapped list above
        // includes it, so the two operations touch separate bytes.
        EXPECT_EQ(BytesWrittenByRestore(creator, c.size), WordBytes({0})) << c.name;
    }
}

} // namespace
