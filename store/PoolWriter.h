#pragma once

#include "store/FileResult.h"

#include <cstdint>
#include <map>
#include <vector>

class ClassNameList;
class ClassRegistration;
class NewMemoryPool;
class ObjectFile;

// Writes a pool as a document file of the native variant: the header, the
// names of the classes in use in the order they first occur, then every chunk of every block from the root
// document's block along the ring, holes and trailers as zero bytes, the last
// block's final hole and trailer left out. Persistent pointers are written as
// offsets into that image, and virtual-table words as zero. The records are written from converted copies, so
// the pool itself never changes; a pointer that names nothing in the pool
// stops the writing, since no reader would accept the file.
class PoolWriter {
public:
    PoolWriter(NewMemoryPool& pool, ObjectFile& file);
    SaveResult Write();

private:
    // An object or raw block: its start as a linear offset, and how many bytes of it a pointer may address.
    struct Target {
        uint32_t start;
        uint32_t extent;
    };

    template <class Visit> void WalkBlock(uint8_t* start, Visit visit) const;
    bool CollectBlocks();
    void CollectNames(ClassNameList* names) const;
    bool LinearOffsetOf(uint32_t address, uint32_t* offset) const;
    bool ToOffsets(uint8_t* copy, const ClassRegistration& record) const;
    bool WriteBlock(uint8_t* start, bool last);
    const std::vector<uint8_t>& VirtualTableMask(int16_t classId);
    void ClearVirtualTableWords(uint8_t* copy, int16_t classId);

    NewMemoryPool& _pool;
    ObjectFile& _file;
    uint32_t _usable = 0;
    std::vector<uint8_t*> _blocks; // from the root document's block along the ring
    std::vector<Target> _targets;  // in linear order
    std::vector<uint8_t> _copy;
    std::map<int16_t, std::vector<uint8_t>> _virtualTableMasks; // by class number
};
