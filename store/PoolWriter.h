#pragma once

#include "store/FileResult.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

// What a save writes of a pool: every object and raw block in it, or only
// those that the root document reaches through persistent pointers (a
// document file: objects that the editor keeps in the pool without a way to
// them from the document, such as what a pending cut took out, are left out).
enum class SaveExtent {
    WholePool,
    ReachedFromDocument,
};

class ClassNameList;
class ClassRegistration;
class NewMemoryPool;
class ObjectFile;

// Writes a pool as a document file of the native variant: the header, the
// names of the classes in use in the order they first occur, then every object
// and raw chunk (or, for a document file, only those that the root document
// reaches through pointers), from the root document's block along the ring,
// packed into blocks as a reader lays them out: the holes that freed chunks
// left are not written, so that a pool saved, read and saved again gives the
// same bytes; the closing hole and trailer of each packed block but the last
// are zero bytes. Persistent pointers are written as offsets into that image,
// and virtual-table words as zero. The records are written from converted copies, so
// the pool itself never changes; a pointer that names nothing in the pool
// stops the writing, since no reader would accept the file.
class PoolWriter {
public:
    PoolWriter(NewMemoryPool& pool, ObjectFile& file, SaveExtent extent = SaveExtent::WholePool);
    SaveResult Write();

private:
    // An object or raw block: its start as a linear offset, and how many bytes of it a pointer may address.
    struct Target {
        uint32_t start;
        uint32_t extent;
        uint32_t packed; // the start's offset in the written image
        uint8_t* chunk;  // the chunk in the pool, its header first
        int16_t header;
        uint32_t size; // of the chunk
        bool kept;     // reached from the root document
    };

    template <class Visit> void WalkBlock(uint8_t* start, Visit visit) const;
    bool CollectBlocks();
    void CollectNames(ClassNameList* names) const;
    bool LinearOffsetOf(uint32_t address, uint32_t* offset) const;
    bool ToOffsets(uint8_t* copy, const ClassRegistration& record) const;
    static constexpr std::size_t kNoTarget = static_cast<std::size_t>(-1);
    std::size_t TargetOf(uint32_t address, uint32_t* offset) const;
    void KeepWhatTheDocumentReaches();
    void PackKeptChunks();
    bool WriteChunks();
    const std::vector<uint8_t>& VirtualTableMask(int16_t classId);
    void ClearVirtualTableWords(uint8_t* copy, int16_t classId);

    NewMemoryPool& _pool;
    ObjectFile& _file;
    SaveExtent _extent;
    uint32_t _usable = 0;
    std::vector<uint8_t*> _blocks; // from the root document's block along the ring
    std::vector<Target> _targets;  // in linear order
    std::vector<uint8_t> _copy;
    std::map<int16_t, std::vector<uint8_t>> _virtualTableMasks; // by class number
};
