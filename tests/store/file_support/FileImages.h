#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class NewMemoryPool;

// Builds document-file images byte by byte as the format lays them out:
// big-endian words outside object data, object data as it lies in memory
// (or big-endian fields for the interchange variant).
class FileImage {
public:
    // The word -1 and the magic padded with NULs to 20 bytes.
    explicit FileImage(const char* magic = "ZUNA_WIN_1.0");

    FileImage& Names(const std::vector<std::string>& names);
    FileImage& Word(int16_t word);
    FileImage& Zeros(std::size_t count);
    FileImage& Append(const std::vector<uint8_t>& bytes);
    // An object record: the file class id, then `data` padded with zeros to the
    // chunk size of an object of classSize bytes, less its header.
    FileImage& Object(int16_t fileId, int32_t classSize, std::vector<uint8_t> data);
    // A raw record: the header 12 - chunk for a block of data.size() bytes,
    // the data padded to chunk - 12 bytes, then the 10 zero bytes of its chunk
    // when withTail.
    FileImage& Raw(std::vector<uint8_t> data, bool withTail = true);

    std::size_t Size() const { return bytes.size(); }
    std::vector<uint8_t> bytes;
};

// `length` bytes, zero but for 32-bit values at the given offsets, little-endian
// (memory order) or big-endian (interchange order).
std::vector<uint8_t> DataWith(uint32_t length, const std::vector<std::pair<uint32_t, uint32_t>>& longs,
                              bool bigEndian = false);
// `length` bytes counting 1, 2, 3 ... (a pattern whose moves can be traced).
std::vector<uint8_t> Pattern(uint32_t length);

// The objects and raw blocks of a pool (their addresses, chunk + 2) in the
// order a file holds them: from the root document's block along the ring.
std::vector<uint8_t*> ChunksInFileOrder(NewMemoryPool& pool);

// The golden native file of one block: a Document, two Measures with a hole of
// 40 bytes between them (a freed Measure) and a raw block of "abcd". The
// Document points into the last Measure, so that any shorter file misses it.
std::vector<uint8_t> GoldenNativeFile();
// The golden document as a pool that holds it is written: packed, the hole
// left out and every pointer moved with what it names.
std::vector<uint8_t> PackedGoldenNativeFile();
// The same document over two blocks of a pool made with NewPool(100): the
// Document and a Measure fill the first block but for a hole of 10 bytes, its
// trailer is written as 40 zero bytes, and the second Measure ends the file.
std::vector<uint8_t> GoldenTwoBlockFile();

// An interchange file of a Document and one object of the class, whose data
// counts 1, 2, 3 ... (see Pattern).
std::vector<uint8_t> InterchangeLayoutFile(int16_t classId);
// An interchange file of a Document (object 1), a holding object (object 2,
// unless the holder is the Document itself) and a named object (the next
// number; a raw block when namedClass is 0), where the holder stores `value`
// at `iccOffset` of its interchange record, big-endian.
std::vector<uint8_t> InterchangeCorrectionFile(int16_t holdingClass, uint32_t iccOffset, int16_t namedClass,
                                               uint32_t value);

// The images the file fuzzer starts from: the golden file, a file of several
// blocks, and interchange files with every class that moves fields and
// pointers that take corrections.
std::vector<std::pair<std::string, std::vector<uint8_t>>> SeedImages();
