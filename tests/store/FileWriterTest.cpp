#include "store/file_support/FileFixture.h"

#include "store/DocumentFileSave.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class FileWriterTest : public FileFixture {
protected:
    // The golden document: Document, Measure, a freed Measure, a raw block of "abcd", Measure.
    void BuildGoldenPool() {
        doc = New(1);
        m1 = New(10);
        uint8_t* freed = New(10);
        raw = static_cast<uint8_t*>(MemoryManager::AllocateRaw(5));
        m2 = New(10);
        std::memcpy(raw, "abcd", 4);
        MemoryManager::Free(freed);
        SetPointer(doc, 4, m2 + 8);
        SetPointer(doc, 8, raw);
        uint32_t data = 0x11223344;
        std::memcpy(doc + 30, &data, sizeof data);
        SetPointer(m1, 4, doc);
        SetPointer(m1, 8, m2);
        SetPointer(m2, 4, m1 + 4);
        SetPointer(m2, 8, raw + 2);
    }

    uint8_t *doc = nullptr, *m1 = nullptr, *m2 = nullptr, *raw = nullptr;
};

std::vector<uint8_t> ReadFileInFileWriterTest(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST_F(FileWriterTest, OneBlockDocumentIsWrittenPackedByteForByte) {
    BuildGoldenPool();
    std::vector<uint8_t> before = PoolImage();
    EXPECT_EQ(SaveBytes(), PackedGoldenNativeFile());
    // The pool itself never holds the offsets.
    EXPECT_EQ(PoolImage(), before);
    EXPECT_EQ(PointerAt(doc, 4), m2 + 8);
}

// A Measure that nothing reaches from the document (two pointing at each
// other, as objects taken out of a score and kept for a paste do) is written
// with the whole pool but left out of a document file.
TEST_F(FileWriterTest, ADocumentFileLeavesOutWhatTheDocumentDoesNotReach) {
    BuildGoldenPool();
    uint8_t* aside = New(10);
    uint8_t* other = New(10);
    SetPointer(aside, 4, other);
    SetPointer(other, 4, aside);
    const std::vector<uint8_t> whole = SaveBytes();
    EXPECT_GT(whole.size(), PackedGoldenNativeFile().size());
    ObjectFile file;
    ASSERT_EQ(SaveDocumentFile(file), SaveResult::Saved);
    EXPECT_EQ(file.Bytes(), PackedGoldenNativeFile());
}

TEST_F(FileWriterTest, TrailersOfEarlierBlocksAreZerosAndTheLastBlockEndsTheFile) {
    Manager().NewPool(100);
    doc = New(1);
    m1 = New(10);
    m2 = New(10); // does not fit in the 10 bytes left: a second block
    ASSERT_EQ(Pool().BlockCount(), 2);
    SetPointer(doc, 4, m2 + 8);
    SetPointer(m1, 4, doc);
    SetPointer(m2, 4, m1 + 4);
    std::vector<uint8_t> before = PoolImage();
    EXPECT_EQ(SaveBytes(), GoldenTwoBlockFile());
    EXPECT_EQ(PoolImage(), before);
}

TEST_F(FileWriterTest, PointerThatNamesNoObjectFailsTheSave) {
    BuildGoldenPool();
    std::vector<uint8_t> before = PoolImage();
    uint32_t stackValue = 0;
    const void* wrong[] = {
        doc - 2 + 100, // inside the hole
        m2 + 30,       // past the Measure's 30 bytes, in its chunk's padding
        raw + 8,       // in the raw block's 10 zero bytes
        &stackValue,   // outside the pool
    };
    for (const void* target : wrong) {
        SetPointer(m1, 8, target);
        SaveBytes(SaveResult::DamagedPool);
        SetPointer(m1, 8, m2);
    }
    EXPECT_EQ(PoolImage(), before);
}

TEST_F(FileWriterTest, PoolWithoutDocumentIsNotSaved) {
    New(10);
    SaveBytes(SaveResult::NoDocument);
}

TEST_F(FileWriterTest, NamedFileIsCommittedWholeAndClearsModified) {
    BuildGoldenPool();
    std::string path = ::testing::TempDir() + "/writer-golden.zun";
    std::remove(path.c_str());
    Pool().SetModified(true);
    ObjectFile file(path.c_str(), File::kWrite);
    EXPECT_EQ(Manager().Save(file), SaveResult::Saved);
    EXPECT_EQ(ReadFileInFileWriterTest(path), PackedGoldenNativeFile());
    EXPECT_FALSE(Pool().IsModified());
    std::remove(path.c_str());
}

TEST_F(FileWriterTest, InMemoryFileLeavesModifiedToTheCaller) {
    BuildGoldenPool();
    Pool().SetModified(true);
    SaveBytes();
    EXPECT_TRUE(Pool().IsModified());
}

TEST_F(FileWriterTest, FileThatCannotBeWrittenIsReportedAndLeavesNoTrace) {
    BuildGoldenPool();
    Pool().SetModified(true);
    std::string folder = ::testing::TempDir() + "/writer-target-is-folder";
    std::filesystem::create_directories(folder + "/inside");
    const std::string paths[] = {::testing::TempDir() + "/no-such-folder/x.zun", folder};
    for (const std::string& path : paths) {
        ObjectFile file(path.c_str(), File::kWrite);
        EXPECT_EQ(Manager().Save(file), SaveResult::WriteFailed) << path;
    }
    EXPECT_TRUE(Pool().IsModified());
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/inside"));
    for (const auto& entry : std::filesystem::directory_iterator(::testing::TempDir()))
        EXPECT_EQ(entry.path().filename().string().find("writer-target-is-folder."), std::string::npos);
    std::filesystem::remove_all(folder);
}
