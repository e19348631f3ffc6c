#pragma once

#include "store/Administrator.h"
#include "store/ClassRegistration.h"
#include "store/PersistentCreator.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

// Checks of a persistent class's Creator that every class test can reuse.

// The byte offsets that the Creator's restore (slot 2) writes into a record of
// the given size filled with patterns: the virtual-table words, nothing else.
std::vector<int> BytesWrittenByRestore(Administrator& creator, int size);
// The byte offsets of 4-byte words at the given offsets.
std::vector<int> WordBytes(std::initializer_list<int> offsets);

// A record whose byte i holds i, after the Creator's byte-order swap (slot 7);
// and the image that reversing exactly the listed fields gives.
std::vector<uint8_t> SwappedImage(Administrator& creator, int size);
std::vector<uint8_t> ExpectedSwapImage(int size, std::initializer_list<FieldSwap> fields);

// What a persistent class's record must be: its name, size and start-up class
// id, its pointer fields, the fields its byte-order swap reverses and the
// offsets of its virtual-table words.
struct RecordCase {
    const ClassRegistration& record;
    const char* name;
    int size;
    int id;
    std::vector<int> pointers;
    std::vector<FieldSwap> swaps;
    std::vector<int> tables;
};

// Checks the registration, the pointer table, the restore (it writes the
// virtual-table words and nothing else) and the swap (exactly the listed
// fields, and twice gives the record back) of one class.
void ExpectRecord(const RecordCase& c);
