#pragma once

#include <cstdint>

// The byte layout of a memory pool's blocks. These records are the document
// file's image and the unit of undo, so every size and offset is fixed.

static_assert(sizeof(void*) == 4, "the object store needs a 32-bit build");

constexpr uint32_t kGrowingBlockSize = 150040; // bytes per block of a growing pool, trailer included
constexpr uint32_t kTrailerSize = 40;
constexpr uint32_t kChunkGranule = 10;
constexpr uint32_t kMaxRequest = 31999; // larger requests return null
constexpr int16_t kHoleHeader = 32000;
constexpr int16_t kEndOfBlockMarker = 32001;
// Bytes of a block that an undo copy holds: the chunk area and the first 12
// trailer bytes (end marker and free-list head).
constexpr uint32_t kUndoCopyTail = 28;

#pragma pack(push, 2)

// Free space inside a block. Its size counts its header and is a multiple of 10.
struct Hole {
    int16_t _header; // kHoleHeader
    Hole* _next;     // next hole of the same block, null at the end
    uint32_t _size;
};
static_assert(sizeof(Hole) == 10);
static_assert(__builtin_offsetof(Hole, _next) == 2);
static_assert(__builtin_offsetof(Hole, _size) == 6);

// The last 40 bytes of every block. A block is named by its trailer; its start
// is trailer + 40 - block size.
struct BlockTrailer {
    int16_t _marker; // kEndOfBlockMarker
    int16_t _reserved2;
    Hole* _firstHole; // free-list head; trailer + 2 can be walked as a hole whose next is the head
    uint8_t _reserved8[12];
    // Blocks form a ring in the order the pool made them (ascending
    // _ordinal), never in the order of their addresses: which object goes
    // into which block, and so the document file, must not depend on where
    // the allocator places the blocks.
    BlockTrailer* _next;
    BlockTrailer* _previous;
    uint32_t _ordinal;  // the block's place in the order the pool made its blocks
    uint8_t* _undoCopy; // copy of the block's first S - 28 bytes taken in this step
    uint8_t _saved;     // copied in this step
    uint8_t _created;   // made during the step (or, after an undo, live again on redo)
    uint8_t _released;  // holds no objects; freed when the next step begins
    uint8_t _reserved39;

    // The trailer seen as a hole whose next-hole field is the free-list head, so
    // that list surgery needs no special case for the head.
    Hole* ListAnchor() { return reinterpret_cast<Hole*>(reinterpret_cast<char*>(this) + 2); }
};
static_assert(sizeof(BlockTrailer) == kTrailerSize);
static_assert(__builtin_offsetof(BlockTrailer, _firstHole) == 4);
static_assert(__builtin_offsetof(BlockTrailer, _next) == 20);
static_assert(__builtin_offsetof(BlockTrailer, _previous) == 24);
static_assert(__builtin_offsetof(BlockTrailer, _ordinal) == 28);
static_assert(__builtin_offsetof(BlockTrailer, _undoCopy) == 32);
static_assert(__builtin_offsetof(BlockTrailer, _saved) == 36);
static_assert(__builtin_offsetof(BlockTrailer, _created) == 37);
static_assert(__builtin_offsetof(BlockTrailer, _released) == 38);

#pragma pack(pop)

// The chunk size of an object of the given size: the smallest multiple of 10 that holds it and its header.
constexpr uint32_t ObjectChunkSize(uint32_t size) {
    return (size + 2 + kChunkGranule - 1) / kChunkGranule * kChunkGranule;
}
// The chunk size of a raw block: its bytes, its header and 10 trailing zero bytes.
constexpr uint32_t RawChunkSize(uint32_t size) {
    return (size + 12 + kChunkGranule - 1) / kChunkGranule * kChunkGranule;
}
