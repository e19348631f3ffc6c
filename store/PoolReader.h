#pragma once

#include "store/FileResult.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class NewMemoryPool;
class ObjectFile;

// Reads a document file, native or interchange variant, into an empty pool.
// A document file is outside input, so nothing of it reaches the program
// unchecked: the header, the name table, every record's framing, class id and
// size, and every pointer (it must land inside an object that was read, at an
// offset inside that object) are checked while the objects are laid into the
// pool's blocks; only when all of it holds does each object's Creator restore
// its virtual tables and rebuild its run-time resources. On any failure the
// pool is left empty, the reason is in its flags, and no Creator has run.
class PoolReader {
public:
    PoolReader(NewMemoryPool& pool, ObjectFile& file);
    LoadResult Read();

private:
    // A record of the file and the chunk it becomes in the pool.
    struct Record {
        uint32_t fileOffset;       // of its header in the record area: what a native pointer counts in
        std::size_t dataPosition;  // of its data in the file
        int16_t header;            // the program's class id, or a raw block's header
        uint32_t chunk;            // its chunk size in the pool
        uint32_t dataLength;       // bytes of data the file holds for it
        uint32_t extent;           // bytes of its object that a pointer may address
        uint32_t block;            // the block it goes to, counted in filling order
        uint32_t place;            // its chunk's offset in that block
        uint8_t* object = nullptr; // chunk + 2, once placed
    };

    LoadResult ReadChecked();
    bool ReadLayout();
    bool Fits(const Record& record, uint32_t used) const;
    LoadResult PlaceRecords();
    bool RelocateNative();
    bool ConvertInterchange();
    bool ConvertInterchangeObject(const Record& record);
    bool DecodeInterchangePointer(int16_t holdingClass, int32_t field, uint32_t* value) const;
    void IndexFileOffsets();
    const Record* RecordAtFileOffset(uint32_t offset) const;
    const Record* RecordHolding(const uint8_t* address) const;
    void FinishObjects();
    LoadResult Fail(LoadResult result);

    NewMemoryPool& _pool;
    ObjectFile& _file;
    bool _interchange = false;
    std::size_t _recordArea = 0;
    std::vector<Record> _records; // in file order, which is also their order in the pool's blocks
    // The starts of the blocks the records were placed in, in filling order.
    std::vector<uint8_t*> _placedBlockStarts;
    // For each stretch of kOffsetStretch bytes of the record area, the first
    // record that ends after the stretch's start: a pointer's search among
    // the records begins there.
    static constexpr uint32_t kOffsetStretchShift = 6;
    std::vector<uint32_t> _firstRecordOfStretch;
    std::vector<uint32_t> _blockUse;
    std::size_t _root = 0;
};
