/*
 * Document-file images are put together by chained calls that append to one byte vector, and the
 * ready-made files are such chains. Pointers inside an image are plain numbers: in the native
 * files they count bytes from the start of the first object record, in the seeded interchange
 * files they hold an object's number and a distance. The literal offsets rest on the sizes in the
 * test class table and must change with them. One function goes the other way and lists the chunks
 * of a live pool in file order.
 */
#include "store/file_support/FileImages.h"

#include "store/file_support/FileTestClasses.h"

#include "store/ClassTable.h"
#include "store/NewMemoryPool.h"
#include "store/PersistentClasses.h"
#include "store/PoolLayout.h"

#include <algorithm>
#include <cstring>

FileImage::FileImage(const char* magic) {
    Word(-1);
    std::vector<uint8_t> padded(20, 0);
    // The copy stops at 20 bytes: a longer magic is cut, and one of exactly 20 has no NUL after
    // it.
    std::memcpy(padded.data(), magic, std::min<std::size_t>(std::strlen(magic), 20));
    Append(padded);
}

FileImage& FileImage::Names(const std::vector<std::string>& names) {
    // Object records name their class by its place in this list, counted from 1.
    Word(static_cast<int16_t>(names.size()));
    for (const std::string& name : names) {
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.push_back(0);
    }
    return *this;
}

FileImage& FileImage::Word(int16_t word) {
    // Through uint16_t the shift brings in zeros: -1 becomes FF FF, 300 becomes 01 2C.
    bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(word) >> 8));
    bytes.push_back(static_cast<uint8_t>(word));
    return *this;
}

FileImage& FileImage::Zeros(std::size_t count) {
    bytes.insert(bytes.end(), count, 0);
    return *this;
}

FileImage& FileImage::Append(const std::vector<uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
}

FileImage& FileImage::Object(int16_t fileId, int32_t classSize, std::vector<uint8_t> data) {
    // The header word is written apart, so the data fills the chunk less 2: a Document of 40 bytes
    // has a chunk of 50 and 48 bytes after its id. Longer data is cut.
    data.resize(ObjectChunkSize(static_cast<uint32_t>(classSize)) - 2, 0);
    return Word(fileId).Append(data);
}

FileImage& FileImage::Raw(std::vector<uint8_t> data, bool withTail) {
    // Five bytes need a chunk of 28: the header is 12 - 28 = -16, then come 16 bytes of data and
    // the tail of 10.
    uint32_t chunk = RawChunkSize(static_cast<uint32_t>(data.size()));
    data.resize(chunk - 12, 0);
    Word(static_cast<int16_t>(12 - static_cast<int32_t>(chunk))).Append(data);
    return withTail ? Zeros(10) : *this;
}

std::vector<uint8_t> DataWith(uint32_t length, const std::vector<std::pair<uint32_t, uint32_t>>& longs,
                              bool bigEndian) {
    std::vector<uint8_t> data(length, 0);
    // 0x11223344 is stored as 44 33 22 11, or as 11 22 33 44 when bigEndian. The index is
    // unchecked, so offset + 4 must not exceed length.
    for (const auto& [offset, value] : longs)
        for (int i = 0; i < 4; ++i)
            data[offset + i] = static_cast<uint8_t>(value >> (8 * (bigEndian ? 3 - i : i)));
    return data;
}

std::vector<uint8_t> Pattern(uint32_t length) {
    std::vector<uint8_t> data(length);
    for (uint32_t i = 0; i < length; ++i)
        data[i] = static_cast<uint8_t>(i + 1);
    return data;
}

std::vector<uint8_t*> ChunksInFileOrder(NewMemoryPool& pool) {
    std::vector<uint8_t*> chunks;
    // The pool must have a root document, for its block begins and ends the walk round the ring.
    BlockTrailer* origin = pool.BlockOf(pool.RootDocument());
    BlockTrailer* block = origin;
    do {
        uint8_t* start = pool.BlockStart(block);
        for (uint8_t* at = start; at < start + pool.BlockSize() - kTrailerSize;) {
            // A hole's size is its whole chunk, a raw header of -16 gives 12 + 16 = 28, and an
            // object's size is converted to its chunk size. Holes are tested first, so the sign of
            // their header does not matter.
            int16_t header = NewMemoryPool::HeaderOf(at + 2);
            if (header != kHoleHeader) chunks.push_back(at + 2);
            at += header == kHoleHeader ? pool.SizeOf(at + 2)
                  : header < 0          ? static_cast<uint32_t>(12 - header)
                                        : ObjectChunkSize(pool.SizeOf(at + 2));
        }
        block = block->_next;
    } while (block != origin);
    return chunks;
}

std::vector<uint8_t> GoldenNativeFile() {
    const int32_t document = FileTestSize(1), measure = FileTestSize(10);
    // The records start at 0, 50, 90, 130 and 158, and a pointer to an object is its record's
    // start plus 2: 160 is the last Measure, 132 the raw block. Pointers may also aim inside: 56
    // is 4 bytes into the first Measure at 52.
    return FileImage()
        .Names({"Document", "Measure"})
        .Object(1, document, DataWith(48, {{4, 160}, {8, 132}, {30, 0x11223344}}))
        .Object(2, measure, DataWith(38, {{4, 2}, {8, 152}}))
        .Zeros(40)
        .Raw({'a', 'b', 'c', 'd', 0})
        .Object(2, measure, DataWith(38, {{4, 56}, {8, 134}}))
        .bytes;
}

std::vector<uint8_t> PackedGoldenNativeFile() {
    const int32_t document = FileTestSize(1), measure = FileTestSize(10);
    // Without the hole, targets behind it move down by 40: 160 becomes 120 and 132 becomes 92,
    // while 2 and 56 lie before it and stay.
    return FileImage()
        .Names({"Document", "Measure"})
        .Object(1, document, DataWith(48, {{4, 120}, {8, 92}, {30, 0x11223344}}))
        .Object(2, measure, DataWith(38, {{4, 2}, {8, 112}}))
        .Raw({'a', 'b', 'c', 'd', 0})
        .Object(2, measure, DataWith(38, {{4, 56}, {8, 94}}))
        .bytes;
}

std::vector<uint8_t> GoldenTwoBlockFile() {
    const int32_t document = FileTestSize(1), measure = FileTestSize(10);
    // The first block takes 50 + 40 + 10 bytes and its trailer 40, so the second Measure stands at
    // 142, and 150 points 8 bytes into it.
    return FileImage()
        .Names({"Document", "Measure"})
        .Object(1, document, DataWith(48, {{4, 150}}))
        .Object(2, measure, DataWith(38, {{4, 2}}))
        .Zeros(10 + kTrailerSize)
        .Object(2, measure, DataWith(38, {{4, 56}}))
        .bytes;
}

std::vector<uint8_t> InterchangeLayoutFile(int16_t classId) {
    int32_t size = FileTestSize(classId);
    return FileImage("ZUNA_ICC_1.0")
        .Names({"Document", StartupClassName(classId)})
        .Object(1, FileTestSize(1), {})
        .Object(2, size, Pattern(ObjectChunkSize(static_cast<uint32_t>(size)) - 2))
        .bytes;
}

std::vector<uint8_t> InterchangeCorrectionFile(int16_t holdingClass, uint32_t iccOffset, int16_t namedClass,
                                               uint32_t value) {
    std::vector<std::string> names{"Document"};
    // Returns the id of a name already listed, or appends the name. A holder and a named object of
    // one class thus share an id, and class 1 finds "Document". Both lookups must run before the
    // names are written.
    auto fileIdOf = [&names](int16_t classId) {
        std::string name = StartupClassName(classId);
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return static_cast<int16_t>(i + 1);
        names.push_back(name);
        return static_cast<int16_t>(names.size());
    };
    int16_t holderId = fileIdOf(holdingClass);
    int16_t namedId = namedClass > 0 ? fileIdOf(namedClass) : 0;
    uint32_t holderLength = ObjectChunkSize(static_cast<uint32_t>(FileTestSize(holdingClass))) - 2;
    FileImage image("ZUNA_ICC_1.0");
    image.Names(names);
    if (holdingClass == 1) {
        image.Object(1, FileTestSize(1), DataWith(holderLength, {{iccOffset, value}}, true));
    } else {
        image.Object(1, FileTestSize(1), {});
        image.Object(holderId, FileTestSize(holdingClass),
                     DataWith(holderLength, {{iccOffset, value}}, true));
    }
    if (namedClass > 0)
        image.Object(namedId, FileTestSize(namedClass), {});
    else
        image.Raw({'t', 'e', 's', 't'}, false);
    return image.bytes;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> SeedImages() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds{
        {"golden-native", GoldenNativeFile()},
        {"golden-two-blocks", GoldenTwoBlockFile()},
    };
    for (int16_t id : {5, 8, 22, 26, 107})
        seeds.emplace_back("icc-layout-" + std::to_string(id), InterchangeLayoutFile(id));
    // Document -> SimpleFont (marked), System -> SimpleStaff (-2), Note -> Stem (+3),
    // Flag -> Stem (-6), CrossBeam -> CrossBeam (+2), Page -> Measure (special), Document -> raw.
    struct Seed {
        int16_t holder;
        uint32_t iccOffset;
        int16_t named;
        uint32_t distance;
    } corrections[] = {{1, 16, 24, 0},   {3, 8, 5, 5},  {21, 12, 22, 2}, {25, 4, 22, 8},
                       {107, 6, 107, 1}, {2, 0, 10, 0}, {1, 4, 0, 0}};
    for (const Seed& seed : corrections) {
        // The named object is the second in the file when the Document is the holder, else the
        // third. Note to Stem at distance 2 gives 3 * 256 + 2 = 770, stored as 00 00 03 02.
        uint32_t named = seed.holder == 1 ? 2 : 3;
        seeds.emplace_back(
            "icc-pointer-" + std::to_string(seed.holder) + "-" + std::to_string(seed.named),
            InterchangeCorrectionFile(seed.holder, seed.iccOffset, seed.named, named * 256 + seed.distance));
    }
    return seeds;
}
