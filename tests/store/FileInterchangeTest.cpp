#include "store/file_support/FileFixture.h"

namespace {

// Interchange objects without pointer fields, so that their bytes can be traced.
class InterchangeLayoutTest : public FileFixture {
protected:
    TestPointerFields Fields() const override { return TestPointerFields::Off; }
};

class InterchangePointerTest : public FileFixture {};

// A run of bytes that lands at `native` in memory from `icc` in the file.
struct Segment {
    uint32_t native, icc, length;
};

struct LayoutCase {
    int16_t classId;
    std::vector<Segment> segments; // together they cover bytes 4 .. size of the object
};

// Derived from the moves of each class, then the move of every field up by 4
// (bytes 0..3 are left for the virtual-table word of the Creator).
const LayoutCase kLayouts[] = {
    {107, {{4, 0, 10}, {14, 6, 8}, {22, 18, 8}}}, // CrossBeam: 8 bytes 6 -> 10
    {5,
     {{4, 0, 12}, {16, 20, 22}, {38, 34, 4}, {42, 42, 24}, {66, 62, 14}}}, // SimpleStaff: 20 -> 12, 42 -> 38
    {22, {{4, 12, 4}, {8, 20, 1}, {9, 5, 1}, {10, 0, 12}, {22, 26, 14}, {36, 32, 4}}}, // Stem, from a copy
    {26, {{4, 0, 20}, {24, 24, 23}, {47, 43, 5}}}, // Pause: 23 bytes 24 -> 20
    {8, {{4, 0, 12}, {16, 20, 34}, {50, 46, 10}}}, // StaffBot: 34 bytes 20 -> 12
    {2, {{4, 0, 16}}},                             // Page: every field up by 4
    {11, {{0, 0, 20}}},                            // Stringa: as it is
};

} // namespace

TEST_F(InterchangeLayoutTest, FieldsMoveToTheirMemoryPlaces) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.classId);
        Manager().NewPool(0);
        FileTestLog().calls.clear();
        ASSERT_EQ(LoadBytes(InterchangeLayoutFile(c.classId)), LoadResult::Loaded);
        uint8_t* object = static_cast<uint8_t*>(Pool().RootDocument()) + 50;
        ASSERT_EQ(NewMemoryPool::HeaderOf(object), c.classId);
        uint32_t covered = c.classId == 11 ? 0 : 4;
        for (const Segment& s : c.segments) {
            EXPECT_EQ(s.native, covered);
            for (uint32_t k = 0; k < s.length; ++k)
                EXPECT_EQ(object[s.native + k], static_cast<uint8_t>(s.icc + k + 1))
                    << "native " << s.native + k;
            covered = s.native + s.length;
        }
        EXPECT_EQ(covered, static_cast<uint32_t>(FileTestSize(c.classId)));
        EXPECT_EQ(FileTestLog().calls.size(), 4u); // slots 2 and 1 of the Document and of the object
    }
}

TEST_F(InterchangeLayoutTest, ClassWithoutByteSwapIsRefusedNotFatal) {
    // "Staff" keeps the default swap, which would end the process outside a reader.
    EXPECT_EQ(LoadBytes(InterchangeLayoutFile(kStaffClassId)), LoadResult::FileUnreadable);
    ExpectEmpty(Pool());
    EXPECT_TRUE(FileTestLog().calls.empty());
}

namespace {

struct PointerCase {
    const char* what;
    int16_t holder;
    uint32_t iccOffset; // where the holder's interchange record stores the pointer
    int32_t field;      // the field it becomes in memory
    int16_t named;      // 0: a raw block
    uint32_t distance;  // stored distance in words
    uint32_t expected;  // the byte of the named object the pointer lands on
};

// expected = 2 x (distance + correction) + 4, or + 0 for an unmarked pointer to
// the start of a special object (special classes: 5 8 10 11 12 15 16 23 24 32 92 99, raw blocks).
const PointerCase kPointers[] = {
    {"Document 20 -> SimpleFont: marked", 1, 16, 20, 24, 0, 4},
    {"Document 20 -> Stringa: special start", 1, 16, 20, 11, 0, 0},
    {"Document 8 -> ZunaFont: marked", 1, 4, 8, 12, 0, 4},
    {"Document 8 -> raw block: special start", 1, 4, 8, 0, 0, 0},
    {"Document 4 -> Page: plain", 1, 0, 4, 2, 3, 10},
    {"System 12 -> SimpleStaff: -2", 3, 8, 12, 5, 5, 10},
    {"System 16 -> Measure: marked", 3, 12, 16, 10, 0, 4},
    {"Note 16 -> Stem: +3", 21, 12, 16, 22, 2, 14},
    {"Grace 16 -> Stem: +3", 29, 12, 16, 22, 0, 10},
    {"Flag 8 -> Stem: -6", 25, 4, 8, 22, 8, 8},
    {"BeamMarker 8 -> Stem: -6", 64, 4, 8, 22, 6, 4},
    {"ChordSymbol 4 -> CrossBeam: +2", 19, 0, 4, 107, 0, 8},
    {"ChordSymbol 4 -> Time: marked", 19, 0, 4, 32, 0, 4},
    {"ChordSymbol 20 -> Stem: +3", 19, 16, 20, 22, 1, 12},
    {"Page 4 -> Measure: special start", 2, 0, 4, 10, 0, 0},
    {"Measure 8 -> MultiMeasure: not listed", 10, 4, 8, 105, 0, 4},
    {"Measure 4 -> Measure: marked", 10, 0, 4, 10, 0, 4},
    {"Measure 20 -> CrossBeam: +2", 10, 16, 20, 107, 1, 10},
    {"MultiMeasure 24 -> Tempo: marked", 105, 20, 24, 99, 0, 4},
    {"StaffCustom 36 -> StaffBot: -4", 7, 32, 36, 8, 6, 8},
    {"StaffCustom 16 -> SimpleStaff: -2 onto the special start", 7, 12, 16, 5, 2, 0},
    {"AllStaff 4 -> SimpleStaff: -2", 6, 0, 4, 5, 9, 18},
    {"StaffBot 38 -> StaffBot: -4", 8, 42, 38, 8, 7, 10},
    {"StaffBot 4 -> SimpleStaff: marked", 8, 0, 4, 5, 0, 4},
    {"SimpleStaff 42 -> SimpleStaff: -2", 5, 42, 42, 5, 3, 6},
    {"SimpleStaff 4 -> StaffBot: marked", 5, 0, 4, 8, 0, 4},
    {"Stem 10 -> Stem: +3", 22, 0, 10, 22, 0, 10},
    {"CrossBeam 14 -> CrossBeam: +2", 107, 6, 14, 107, 1, 10},
    {"CrossBeam 14 -> Time: marked", 107, 6, 14, 32, 0, 4},
    {"MultiPause 8 -> MeasureStaff: marked", 106, 4, 8, 15, 0, 4},
    {"MeasureStaff 28 -> DocStaff: marked", 15, 24, 28, 16, 0, 4},
    {"DocStaff 8 -> StaffBot: marked", 16, 4, 8, 8, 0, 4},
    {"ZunaFont 4 -> ZunaFont: marked", 12, 0, 4, 12, 0, 4},
    {"CompositeSymbol 4 -> SimpleFont: marked", 23, 0, 4, 24, 0, 4},
    {"Time 4 -> Time: marked", 32, 0, 4, 32, 0, 4},
    {"Coda 4 -> CrossBeam: +2", 44, 0, 4, 107, 2, 12},
    {"TimeOn 4 -> Tempo: marked", 75, 0, 4, 99, 0, 4},
};

} // namespace

TEST_F(InterchangePointerTest, CorrectionsAndMarksPlaceEveryPointer) {
    for (const PointerCase& c : kPointers) {
        SCOPED_TRACE(c.what);
        Manager().NewPool(0);
        uint32_t namedNumber = c.holder == 1 ? 2 : 3;
        std::vector<uint8_t> file =
            InterchangeCorrectionFile(c.holder, c.iccOffset, c.named, namedNumber * 256 + c.distance);
        ASSERT_EQ(LoadBytes(file), LoadResult::Loaded);
        std::vector<uint8_t*> objects = ChunksInFileOrder(Pool());
        ASSERT_EQ(objects.size(), namedNumber);
        uint8_t* holder = objects[namedNumber - 2];
        EXPECT_EQ(PointerAt(holder, c.field), objects[namedNumber - 1] + c.expected);
    }
}

TEST_F(InterchangePointerTest, NumbersFollowTheFileAcrossBlocks) {
    // Blocks of 100 bytes: the Document and the Page fill the first, the Measure starts the second.
    Manager().NewPool(100);
    ASSERT_EQ(LoadBytes(InterchangeCorrectionFile(2, 0, 10, 3 * 256)), LoadResult::Loaded);
    ASSERT_EQ(Pool().BlockCount(), 2);
    uint8_t* page = static_cast<uint8_t*>(Pool().RootDocument()) + 50;
    uint8_t* measure = Pool().BlockStart(Pool().FirstBlock()->_next) + 2;
    EXPECT_EQ(NewMemoryPool::HeaderOf(measure), 10);
    EXPECT_EQ(PointerAt(page, 4), measure);
}

TEST_F(InterchangePointerTest, RawBlockFitsInABlockLikeEveryOtherRecord) {
    // In blocks of 100 bytes, after the Document (50), a raw chunk of 50 would
    // fill the block to its end: it starts the next block, as in a native file,
    // so that the pool can be written and read again in blocks of 100.
    Manager().NewPool(100);
    std::vector<uint8_t> file = FileImage("ZUNA_ICC_1.0")
                                    .Names({"Document"})
                                    .Object(1, FileTestSize(1), DataWith(48, {{0, 2 * 256}}, true))
                                    .Raw(std::vector<uint8_t>(38, 'x'), false)
                                    .bytes;
    ASSERT_EQ(LoadBytes(file), LoadResult::Loaded);
    ASSERT_EQ(Pool().BlockCount(), 2);
    uint8_t* doc = static_cast<uint8_t*>(Pool().RootDocument());
    uint8_t* raw = Pool().BlockStart(Pool().FirstBlock()->_next) + 2;
    EXPECT_EQ(NewMemoryPool::HeaderOf(raw), -38);
    EXPECT_EQ(PointerAt(doc, 4), raw);
    std::vector<uint8_t> saved = SaveBytes();
    Manager().NewPool(100);
    EXPECT_EQ(LoadBytes(saved), LoadResult::Loaded);
}
