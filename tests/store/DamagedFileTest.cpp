/*
 * Feeds damaged native and interchange files to the loader and checks that each is refused without
 * leaving anything behind. The damage is made in three ways: edits to a golden file or a specially
 * built image, cuts at every length, and sample files stored on disk. The first two go through
 * ExpectRefused, which uses a new pool per file and deletes it afterwards. The stored samples may
 * also be accepted, and then they must survive repeated saving and loading.
 */
#include "store/file_support/FileFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

class DamagedFileTest : public FileFixture {
protected:
    // Loads the file into a new pool of the given size and expects it refused
    // with the flag of `expected`, the pool empty and no Creator called.
    void ExpectRefused(const std::vector<uint8_t>& file, LoadResult expected, uint32_t poolSize = 0) {
        NewMemoryPool& pool = *Manager().NewPool(poolSize);
        // The log is shared between cases, so it is emptied first; otherwise earlier calls would
        // fail the check that none was made.
        FileTestLog().calls.clear();
        EXPECT_EQ(LoadBytes(file), expected);
        ExpectEmpty(pool);
        // The two flags are compared with the expected result, so a refusal for the wrong reason
        // fails, as does one that sets both.
        EXPECT_EQ(pool.FileUnreadable(), expected == LoadResult::FileUnreadable);
        EXPECT_EQ(pool.UnknownClass(), expected == LoadResult::UnknownClass);
        EXPECT_FALSE(pool.LoadFailed());
        EXPECT_TRUE(FileTestLog().calls.empty());
        Manager().DeletePool(&pool);
    }
};

// Positions in the golden file: names at 24, records at 41; the Document's
// field 4 at 47, the first Measure's header at 91 and its field 8 at 101, the
// raw block's header at 171 and its zero tail at 181 .. 190.
std::vector<uint8_t> Golden(std::function<void(std::vector<uint8_t>&)> damage) {
    // The damage is applied to a separate copy, so cases do not affect each other.
    std::vector<uint8_t> file = GoldenNativeFile();
    damage(file);
    return file;
}

// Returns an edit that overwrites four bytes from `at` in the machine's byte order: Long(47, v)
// replaces bytes 47 to 50. The values are captured by copy because the edit runs after this
// function has returned. The position is not checked, so all four bytes must lie inside the file.
std::function<void(std::vector<uint8_t>&)> Long(std::size_t at, uint32_t value) {
    return [=](std::vector<uint8_t>& file) { std::memcpy(file.data() + at, &value, sizeof value); };
}

// The same for a single byte; `at` must be below the file's size.
std::function<void(std::vector<uint8_t>&)> Byte(std::size_t at, uint8_t value) {
    return [=](std::vector<uint8_t>& file) { file[at] = value; };
}

struct DamagedCase {
    const char* what;
    std::vector<uint8_t> file;
    LoadResult expected;
    // Handed to NewPool. It is 0 except in the case that needs blocks too small for a record of
    // the golden file.
    uint32_t poolSize;
};

// In the interchange cases a stored pointer is the object number times 256 plus a distance in
// words. So 3 * 256 + 200 names object 3 at a distance of 200 words, past its end, and 9 * 256
// names an object the file does not have.
std::vector<DamagedCase> Cases() {
    const int32_t document = FileTestSize(1), measure = FileTestSize(10);
    const auto unreadable = LoadResult::FileUnreadable, unknown = LoadResult::UnknownClass;
    return {
        {"empty file", {}, unreadable, 0},
        {"first word not -1", Golden(Byte(1, 0xFE)), unreadable, 0},
        {"neither magic", Golden(Byte(7, 'X')), unreadable, 0},
        {"magic without its NUL", Golden([](auto& f) { std::fill(f.begin() + 2, f.begin() + 22, 'Z'); }),
         unreadable, 0},
        {"unknown class name", Golden(Byte(33, 'Q')), unknown, 0},
        {"class registered but not built",
         FileImage().Names({"Document", "Ghost"}).Object(1, document, {}).bytes, unknown, 0},
        {"unterminated 40-byte name",
         FileImage().Names({"Document", std::string(40, 'N')}).Object(1, document, {}).bytes, unreadable, 0},
        {"class id beyond the table", Golden(Byte(92, 3)), unreadable, 0},
        {"pointer outside the image", Golden(Long(47, 0x7FFFFFF0)), unreadable, 0},
        {"pointer into a hole", Golden(Long(101, 100)), unreadable, 0},
        {"pointer at a record header", Golden(Long(101, 150)), unreadable, 0},
        {"pointer past its object", Golden(Long(101, 152 + 30)), unreadable, 0},
        {"pointer into a raw block's zero tail", Golden(Long(101, 132 + 8)), unreadable, 0},
        {"second root", FileImage().Names({"Document"}).Object(1, document, {}).Object(1, document, {}).bytes,
         unreadable, 0},
        {"no document", FileImage().Names({"Measure"}).Object(1, measure, {}).bytes, unreadable, 0},
        {"record bigger than a block", GoldenNativeFile(), unreadable, 40},
        {"raw header that gives no chunk", Golden(Byte(172, 0xF7)), unreadable, 0},
        {"raw block without its zero tail", Golden(Byte(185, 1)), unreadable, 0},
        {"half a word at the end", Golden([](auto& f) { f.push_back(0); }), unreadable, 0},
        {"interchange: object number beyond the file", InterchangeCorrectionFile(2, 0, 10, 9 * 256),
         unreadable, 0},
        {"interchange: object number 0", InterchangeCorrectionFile(2, 0, 10, 5), unreadable, 0},
        {"interchange: distance past the object", InterchangeCorrectionFile(2, 0, 10, 3 * 256 + 200),
         unreadable, 0},
        {"interchange: class without byte swap", InterchangeLayoutFile(kStaffClassId), unreadable, 0},
        {"interchange: second root",
         FileImage("ZUNA_ICC_1.0").Names({"Document"}).Object(1, document, {}).Object(1, document, {}).bytes,
         unreadable, 0},
    };
}

} // namespace

TEST_F(DamagedFileTest, EveryDamageIsRefusedAndLeavesThePoolEmpty) {
    for (const DamagedCase& c : Cases()) {
        // The checks sit in a shared helper, so the trace is what tells which case failed.
        SCOPED_TRACE(c.what);
        ExpectRefused(c.file, c.expected, c.poolSize);
    }
}

TEST_F(DamagedFileTest, FileCutAnywhereIsRefused) {
    // The Document points into the last object, so every shorter file lacks it.
    struct Whole {
        std::vector<uint8_t> file;
        uint32_t poolSize;
    } files[] = {{GoldenNativeFile(), 0}, {GoldenTwoBlockFile(), 100}};
    // The second file is read with blocks of 100 bytes, so cuts are also tried on a pool that
    // spans two blocks.
    for (const Whole& whole : files) {
        // Starts with the empty file and stops one byte short of the whole one, which would load.
        for (std::size_t length = 0; length < whole.file.size(); ++length) {
            SCOPED_TRACE(length);
            ExpectRefused({whole.file.begin(), whole.file.begin() + length}, LoadResult::FileUnreadable,
                          whole.poolSize);
        }
    }
}

// What the fuzz target checks of every input: a refused file leaves the pool
// empty; an accepted one saves, loads again, and from its first save on the
// file is a fixed point of load and save.
TEST_F(DamagedFileTest, InputsThatOnceBrokeTheReaderAreHandled) {
    std::filesystem::path folder = std::filesystem::path(ZUNA_TEST_DATA) / "store" / "damaged";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".zun") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Each sample is read with two pool sizes, since the block size can decide whether a
        // record fits.
        for (uint32_t poolSize : {0u, 200u}) {
            NewMemoryPool& pool = *Manager().NewPool(poolSize);
            // Either outcome is allowed here; a refusal only has to leave the pool empty, and the
            // next size is then tried.
            if (LoadBytes(file) != LoadResult::Loaded) {
                ExpectEmpty(pool);
                continue;
            }
            std::vector<uint8_t> saved = SaveBytes();
            // Each load gets a new pool, so nothing from the previous load can end up in the next
            // save.
            Manager().NewPool(poolSize);
            ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
            std::vector<uint8_t> again = SaveBytes();
            Manager().NewPool(poolSize);
            ASSERT_EQ(LoadBytes(again), LoadResult::Loaded);
            // The sample itself is not compared, as its first save may differ from it. The second
            // save is compared with the third, made after loading the second.
            EXPECT_EQ(SaveBytes(), again);
        }
    }
}
