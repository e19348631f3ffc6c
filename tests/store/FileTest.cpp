/*
 * Checks reading at two levels, on bytes held in memory. File hands out words, bytes and strings
 * from a moving position, which a failed read must leave where it was. ObjectFile builds on that
 * position: the magic comes first, then the class names, then one record header after another,
 * with the caller stepping over the data of each object.
 */
#include "store/file_support/FileFixture.h"

namespace {
class ObjectFileTest : public FileFixture {};
} // namespace

TEST(FileTest, ReadsNeverPassTheEndAndConsumeNothingWhenTheyFail) {
    File file(std::vector<uint8_t>{0x12, 0x34, 0x56});
    int16_t word;
    ASSERT_TRUE(file.ReadWord(&word));
    EXPECT_EQ(word, 0x1234); // big-endian
    EXPECT_FALSE(file.ReadWord(&word));
    uint8_t bytes[2];
    EXPECT_FALSE(file.ReadBytes(bytes, 2));
    EXPECT_EQ(file.Position(), 2u);
    // One byte is left, too few for the reads above; getting it here shows that they did not use
    // it up.
    ASSERT_TRUE(file.ReadBytes(bytes, 1));
    EXPECT_TRUE(file.AtEnd());
    EXPECT_FALSE(file.Seek(4));
}

TEST(FileTest, StringsTakeAtMostFortyBytesWithTheirNul) {
    std::string longest(39, 'a'), tooLong(40, 'b');
    File file;
    file.WriteString(longest.c_str());
    // Written without a NUL. The next one is byte 42, after the "x", so the read fails on the
    // limit of 40 and not on the end of the file.
    file.WriteBytes(tooLong.data(), tooLong.size());
    file.WriteString("x");
    File reader(file.Bytes());
    std::string text;
    ASSERT_TRUE(reader.ReadString(&text));
    EXPECT_EQ(text, longest);
    EXPECT_EQ(reader.Position(), 40u);
    EXPECT_FALSE(reader.ReadString(&text)); // 40 characters: no NUL among the next 40 bytes
    EXPECT_EQ(reader.Position(), 40u);
    File cut(std::vector<uint8_t>{'a', 'b'});
    EXPECT_FALSE(cut.ReadString(&text));
}

TEST_F(ObjectFileTest, RecordHeadersTellObjectsRawBlocksGapsAndTheEnd) {
    std::vector<uint8_t> bytes = FileImage()
                                     .Names({"Measure", "Document"})
                                     .Word(2)
                                     .Zeros(48)
                                     .Zeros(6) // 48 zero data bytes of the Document, then 6 more
                                     .Word(-18)
                                     .Zeros(4)
                                     .bytes;
    ObjectFile file(bytes);
    char magic[ObjectFile::kMagicBytes];
    ASSERT_TRUE(file.ReadHeader(magic));
    EXPECT_STREQ(magic, ObjectFile::kNativeMagic);
    ASSERT_EQ(file.ReadNames(), ObjectFile::NamesResult::Read);
    EXPECT_EQ(file.NameCount(), 2);

    using Kind = ObjectFile::RecordKind;
    ObjectFile::RecordHeader header;
    ASSERT_TRUE(file.ReadRecordHeader(&header));
    EXPECT_EQ(header.kind, Kind::Object);
    EXPECT_EQ(header.value, 1); // file id 2 is "Document", program id 1
    EXPECT_EQ(header.length, 48u);
    // Reading a header does not skip the object's data. Without this step the 48 zeros would count
    // as part of the gap.
    file.Seek(file.Position() + header.length);
    ASSERT_TRUE(file.ReadRecordHeader(&header));
    EXPECT_EQ(header.kind, Kind::Gap);
    EXPECT_EQ(header.length, 6u);
    ASSERT_TRUE(file.ReadRecordHeader(&header));
    EXPECT_EQ(header.kind, Kind::Raw);
    EXPECT_EQ(header.value, -18);
    EXPECT_EQ(header.length, 18u);
    // The image has no data for the raw block, so the four zeros follow its header directly. Zeros
    // with a record after them are a gap; zeros with nothing after them are the end.
    ASSERT_TRUE(file.ReadRecordHeader(&header)); // zeros up to the end
    EXPECT_EQ(header.kind, Kind::End);
}
