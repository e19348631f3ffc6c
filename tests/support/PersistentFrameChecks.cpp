/*
 * Runs a class's Creator over plain byte buffers and compares what it leaves there with what a
 * test lists. Restore is probed by filling a record with a pattern and looking for changed bytes,
 * and the swap by filling byte i with i, so that each moved byte tells where it came from.
 * ExpectRecord joins both probes with the registration checks.
 */
#include "support/PersistentFrameChecks.h"

#include "store/PersistentClasses.h"
#include "store/PointerFieldList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {
// Storage for one record of the given size.
std::vector<uint32_t> Storage(int size) {
    // Whole words keep the record aligned for 4-byte access, with one spare word at the end: size
    // 10 gives 13 / 4 + 1 = 4 words, or 16 bytes.
    return std::vector<uint32_t>((size + 3) / 4 + 1);
}
} // namespace

std::vector<int> BytesWrittenByRestore(Administrator& creator, int size) {
    std::vector<int> written;
    // Two opposite patterns are needed: a restored byte that happens to equal 0xA5 looks untouched
    // in the first pass but shows up against 0x5A.
    for (uint8_t pattern : {uint8_t{0xA5}, uint8_t{0x5A}}) {
        std::vector<uint32_t> storage = Storage(size);
        auto* bytes = reinterpret_cast<uint8_t*>(storage.data());
        std::memset(bytes, pattern, size);
        creator.RestoreVirtualTables(bytes);
        for (int i = 0; i < size; ++i)
            if (bytes[i] != pattern) written.push_back(i);
    }
    // Most written bytes are found in both passes, and unique drops only neighbouring duplicates,
    // so the sort must come first.
    std::sort(written.begin(), written.end());
    written.erase(std::unique(written.begin(), written.end()), written.end());
    return written;
}

// Offsets 0 and 8 give 0 to 3, then 8 to 11. The order given is kept, so list offsets ascending
// when comparing with BytesWrittenByRestore, which sorts.
std::vector<int> WordBytes(std::initializer_list<int> offsets) {
    std::vector<int> bytes;
    for (int offset : offsets)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(offset + i);
    return bytes;
}

std::vector<uint8_t> SwappedImage(Administrator& creator, int size) {
    std::vector<uint32_t> storage = Storage(size);
    auto* bytes = reinterpret_cast<uint8_t*>(storage.data());
    // Values wrap at 256, so byte 256 holds 0 again.
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i);
    creator.SwapBytes(bytes);
    return std::vector<uint8_t>(bytes, bytes + size);
}

std::vector<uint8_t> ExpectedSwapImage(int size, std::initializer_list<FieldSwap> fields) {
    std::vector<uint8_t> image(size);
    for (int i = 0; i < size; ++i)
        image[i] = static_cast<uint8_t>(i);
    // A field at offset 4 of width 4 turns 4,5,6,7 into 7,6,5,4. Each field must end within
    // `size`.
    for (const FieldSwap& field : fields)
        std::reverse(image.begin() + field.offset, image.begin() + field.offset + field.width);
    return image;
}

void ExpectRecord(const RecordCase& c) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.record.Name(), c.name);
    EXPECT_EQ(c.record.Size(), c.size);
    // Compared by address: the id must lead to this very registration, not to an equal one.
    EXPECT_EQ(BuiltRecordFor(c.id), &c.record);
    std::vector<int> pointers;
    for (int i = 0; i < c.record.PointerFields()->Size(); ++i)
        pointers.push_back(c.record.PointerFields()->At(i));
    EXPECT_EQ(pointers, c.pointers);
    Administrator& creator = *c.record.Creator();
    std::vector<int> tableBytes;
    for (int offset : c.tables)
        for (int i = 0; i < 4; ++i)
            tableBytes.push_back(offset + i);
    // The bytes found are sorted, so `tables` must list its offsets in ascending order.
    EXPECT_EQ(BytesWrittenByRestore(creator, c.size), tableBytes);
    std::vector<uint8_t> expected(c.size);
    for (int i = 0; i < c.size; ++i)
        expected[i] = static_cast<uint8_t>(i);
    for (const FieldSwap& swap : c.swaps)
        std::reverse(expected.begin() + swap.offset, expected.begin() + swap.offset + swap.width);
    std::vector<uint8_t> swapped = SwappedImage(creator, c.size);
    EXPECT_EQ(swapped, expected);
    // The second swap works on the result of the first; with no fields listed, the expected image
    // is the untouched one.
    creator.SwapBytes(swapped.data());
    EXPECT_EQ(swapped, ExpectedSwapImage(c.size, {}));
}
