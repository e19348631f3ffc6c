/*
 * Hands out class objects and raw buffers from equal blocks, kept in a ring ordered by ordinal,
 * each ending in a trailer with its hole list and undo state. A chunk starts with a 2-byte header
 * that tells a class object, a raw buffer, a hole or a trailer apart, and callers hold the address
 * just after it. A block is copied before its first recorded change in an edit step, so undo, redo
 * and roll-back exchange whole blocks. The step before is set aside when a new one takes effect
 * and comes back if that one leaves nothing. For document files, chunks are numbered through a
 * bitmap of 10-byte slots over all blocks.
 */
#include "store/NewMemoryPool.h"

#include "platform/AssertFailed.h"
#include "store/ClassRegistration.h"
#include "store/ClassTable.h"
#include "store/EditStepListener.h"
#include "store/HeldMemos.h"
#include "store/PointerFieldList.h"
#include "store/PoolReader.h"
#include "store/PoolWriter.h"
#include "store/RingEdits.h"
#include "store/TrackedAllocation.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kNewMemoryPoolFile = "NewMemoryPool";

// Assertion lines of the object and raw allocation paths.
struct AllocationLines {
    int holeNull, newHole, holeTaken, badHole, noBlockSize, blockAlloc, blockNull;
};
// The two paths share their code but report different lines, so a failed check tells whether an
// object or a raw request met it.
constexpr AllocationLines kObjectLines{354, 357, 370, 379, 384, 386, 390};
constexpr AllocationLines kRawLines{245, 248, 264, 273, 278, 280, 284};

// Classes whose objects are marked special in the interchange numbering.
bool IsSpecialClass(int16_t id) {
    switch (id) {
    case 5:
    case 8:
    case 10:
    case 11:
    case 12:
    case 15:
    case 16:
    case 23:
    case 24:
    case 32:
    case 92:
    case 99:
        return true;
    default:
        return false;
    }
}

int16_t ReadWordInNewMemoryPool(const uint8_t* at) {
    int16_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

Hole* AsHole(void* at) {
    return static_cast<Hole*>(at);
}

// The assertion lines of the exchange of a roll-back, beside those of Undo and Redo.
constexpr int kRollBackBufferLine = 1260;
constexpr int kRollBackCopyLine = 1270;

} // namespace

NewMemoryPool::NewMemoryPool(uint32_t size) {
    uint8_t* start;
    if (size == 0) {
        _blockSize = kGrowingBlockSize;
        start =
            static_cast<uint8_t*>(TrackedGlobalAlloc(kGlobalZeroInit, _blockSize, kNewMemoryPoolFile, 148));
        Check(start != nullptr, "startPointer", kNewMemoryPoolFile, 162);
    } else {
        // The chunk area must be a whole number of 10-byte slots.
        uint32_t usable = (size + kChunkGranule - 1) / kChunkGranule * kChunkGranule;
        // A requested size of 25 gives a chunk area of (25 + 9) / 10 * 10 = 30 bytes, with the
        // trailer added on top.
        _blockSize = usable + kTrailerSize;
        _singleBlock = 1;
        start =
            static_cast<uint8_t*>(TrackedGlobalAlloc(kGlobalZeroInit, _blockSize, kNewMemoryPoolFile, 168));
        Check(start != nullptr, "startPointer", kNewMemoryPoolFile, 169);
    }
    BlockTrailer* block = InitializeBlock(start);
    block->_next = block->_previous = block;
    _firstBlock = _lastBlock = block;
    _memoryPoolPointer = start;
    _capacity = _freeBytes = _blockSize - kTrailerSize;
}

NewMemoryPool::~NewMemoryPool() {
    if (_singleBlock) Check(_memoryPoolPointer != nullptr, "_memoryPoolPointer", kNewMemoryPoolFile, 221);
    // Released blocks of the step before have already left the ring, so the walk below would not
    // reach them; their memory is freed here.
    DropStepBefore();
    BlockTrailer* block = _firstBlock;
    while (block) {
        BlockTrailer* next = block->_next;
        Check(next != nullptr, "temp", kNewMemoryPoolFile, 211);
        // Both the successor and this comparison are taken before the block is freed, since the
        // links lie in the block's own trailer.
        bool last = block == _lastBlock;
        FreeBlockMemory(block);
        block = last ? nullptr : next;
    }
    _firstBlock = _lastBlock = nullptr;
    _offsetMap.clear();
}

// ---- blocks ----

uint8_t* NewMemoryPool::BlockStart(const BlockTrailer* trailer) const {
    // The trailer is the last kTrailerSize bytes of its block, so going past it and back by the
    // block size gives the start.
    return reinterpret_cast<uint8_t*>(const_cast<BlockTrailer*>(trailer)) + kTrailerSize - _blockSize;
}

// Makes the whole chunk area one hole and gives the block the next ordinal. Linking the block and
// counting its bytes are left to the caller.
BlockTrailer* NewMemoryPool::InitializeBlock(uint8_t* start) {
    BlockTrailer* trailer = TrailerFromStart(start);
    trailer->_marker = kEndOfBlockMarker;
    trailer->_ordinal = _blocksMade++;
    Hole* hole = AsHole(start);
    hole->_header = kHoleHeader;
    hole->_next = nullptr;
    hole->_size = _blockSize - kTrailerSize;
    trailer->_firstHole = hole;
    // A roll-back hands ordinals out again, so a bound recorded under this ordinal may belong to a
    // block that is gone and must be cleared.
    SetHoleBound(trailer, kNoHoleBound);
    return trailer;
}

// Tries the block found last before it walks the ring once. An address outside the linked blocks
// gives null, and that includes a released block which has left the ring.
BlockTrailer* NewMemoryPool::BlockOf(const void* address) const {
    auto* at = static_cast<const uint8_t*>(address);
    if (_lastBlockFound && Holds(_lastBlockFound, at)) return _lastBlockFound;
    BlockTrailer* block = _firstBlock;
    if (!block) return nullptr;
    do {
        if (Holds(block, at)) return _lastBlockFound = block;
        block = block->_next;
    } while (block != _firstBlock);
    return nullptr;
}

int NewMemoryPool::BlockCount() const {
    int count = 0;
    BlockTrailer* block = _firstBlock;
    if (!block) return 0;
    do {
        ++count;
        block = block->_next;
    } while (block != _firstBlock);
    return count;
}

// Keeps the ring sorted by ordinal, on which the walks and the allocation search rely. A block
// coming back from the step before goes to its old place: ordinal 1 joining a ring of 0 and 2 is
// put before 2.
void NewMemoryPool::LinkBlockInOrder(BlockTrailer* block) {
    // The new block, empty, is where the searches that started past it start now.
    for (SearchStart& start : _searchStarts)
        if (start.block->_ordinal > block->_ordinal) {
            start.block = block;
            start.after = nullptr;
        }
    if (!_firstBlock) {
        block->_next = block->_previous = block;
        _firstBlock = _lastBlock = block;
    } else if (block->_ordinal > _lastBlock->_ordinal) {
        block->_previous = _lastBlock;
        block->_next = _firstBlock;
        _lastBlock->_next = block;
        _firstBlock->_previous = block;
        _lastBlock = block;
    } else {
        BlockTrailer* higher = _firstBlock;
        // Ends without a count, because the last block is known to have a higher ordinal than the
        // new one.
        while (higher->_ordinal < block->_ordinal)
            higher = higher->_next;
        block->_next = higher;
        block->_previous = higher->_previous;
        higher->_previous->_next = block;
        higher->_previous = block;
        if (higher == _firstBlock) _firstBlock = block;
    }
    _memoryPoolPointer = BlockStart(_firstBlock);
}

// Takes the block out of the ring but leaves its memory and its own links alone; the caller then
// frees it or keeps it for the step before.
void NewMemoryPool::UnlinkBlock(BlockTrailer* block) {
    ForgetSearchStarts();
    if (block->_next == block) {
        _firstBlock = _lastBlock = nullptr;
        _memoryPoolPointer = nullptr;
        return;
    }
    block->_previous->_next = block->_next;
    block->_next->_previous = block->_previous;
    if (_firstBlock == block) _firstBlock = block->_next;
    if (_lastBlock == block) _lastBlock = block->_previous;
    _memoryPoolPointer = BlockStart(_firstBlock);
}

// Frees the undo copy along with the block. The caller must have unlinked the block, or be giving
// up the whole ring as the destructor does.
void NewMemoryPool::FreeBlockMemory(BlockTrailer* block) {
    ForgetSearchStarts();
    if (block->_undoCopy) TrackedGlobalFree(block->_undoCopy);
    TrackedGlobalFree(BlockStart(block));
}

BlockTrailer* NewMemoryPool::TryAddBlock() {
    // A starting step clears the created marks of the blocks it finds. A block made before that
    // would count as part of the step before and not be taken away by an undo of this one.
    StartPendingStep();
    auto* start =
        static_cast<uint8_t*>(TryTrackedGlobalAlloc(kGlobalZeroInit, _blockSize, kNewMemoryPoolFile, 1064));
    return start ? AdoptNewBlock(start) : nullptr;
}

// Empty means no document and exactly one block, whose single hole begins at the block's start and
// fills the chunk area.
bool NewMemoryPool::IsEmpty() const {
    if (!_firstBlock || _firstBlock != _lastBlock || _rootDocument) return false;
    const Hole* hole = _firstBlock->_firstHole;
    return hole == reinterpret_cast<const Hole*>(BlockStart(_firstBlock)) && hole->_header == kHoleHeader &&
           hole->_size == _blockSize - kTrailerSize && hole->_next == nullptr;
}

void NewMemoryPool::ResetToEmpty() {
    ForgetSearchStarts();
    DropStepBefore();
    while (_lastBlock != _firstBlock) {
        BlockTrailer* block = _lastBlock;
        UnlinkBlock(block);
        FreeBlockMemory(block);
    }
    BlockTrailer* block = _firstBlock;
    // The copy has to go before the memset, which also wipes the trailer holding the pointer to
    // it. For the same reason the block is initialized and linked to itself again afterwards.
    if (block->_undoCopy) TrackedGlobalFree(block->_undoCopy);
    uint8_t* start = BlockStart(block);
    std::memset(start, 0, _blockSize);
    InitializeBlock(start);
    block->_next = block->_previous = block;
    _memoryPoolPointer = start;
    _capacity = _freeBytes = _blockSize - kTrailerSize;
    _rootDocument = nullptr;
    _cursor = nullptr;
    _blockStarts.clear();
    _offsetMap.clear();
    _numbering.clear();
    _countToEntry.clear();
}

// Declares the first `used` bytes occupied and makes the rest one hole, or no hole when the block
// is full. The whole of `used` is taken off the free bytes, so the block must have been counted as
// entirely free.
void NewMemoryPool::SetBlockFill(BlockTrailer* block, uint32_t used) {
    ForgetSearchStarts();
    uint32_t usable = _blockSize - kTrailerSize;
    Check(used <= usable && used % kChunkGranule == 0, "used <= usable", kNewMemoryPoolFile, 1070);
    block->_firstHole = nullptr;
    if (used < usable) {
        Hole* hole = AsHole(BlockStart(block) + used);
        hole->_header = kHoleHeader;
        hole->_next = nullptr;
        hole->_size = usable - used;
        block->_firstHole = hole;
    }
    _freeBytes -= used;
}

BlockTrailer* NewMemoryPool::AddBlockOrDie(bool raw) {
    const AllocationLines& lines = raw ? kRawLines : kObjectLines;
    Check(_blockSize != 0, "_newpoolsize", kNewMemoryPoolFile, lines.noBlockSize);
    auto* start = static_cast<uint8_t*>(
        TrackedGlobalAlloc(kGlobalZeroInit, _blockSize, kNewMemoryPoolFile, lines.blockAlloc));
    Check(start != nullptr, raw ? "newBlock" : "0", kNewMemoryPoolFile, raw ? 296 : lines.blockNull);
    return AdoptNewBlock(start);
}

BlockTrailer* NewMemoryPool::AdoptNewBlock(uint8_t* start) {
    BlockTrailer* block = InitializeBlock(start);
    // Tells an undo that the block did not exist before this step, so that it is taken out of use
    // and a redo brings it back.
    block->_created = 1;
    LinkBlockInOrder(block);
    _capacity += _blockSize - kTrailerSize;
    _freeBytes += _blockSize - kTrailerSize;
    return block;
}

// ---- allocation ----

void* NewMemoryPool::Allocate(uint32_t size, const char* className) {
    // Without a class table the id is 0 as well, and the check below fails just as for an unknown
    // name.
    int16_t id = _infoArray ? _infoArray->IndexOf(className) : 0;
    // An unregistered class would get header 0, which no walk or reader accepts.
    Check(id != 0, "classId", kNewMemoryPoolFile, 341);
    ClassRegistration* record = _infoArray->RecordAt(id);
    Check(record != nullptr && record->IsBuilt(), "classRecord", kNewMemoryPoolFile, 342);
    if (size > kMaxRequest) return nullptr;
    return AllocateChunk(ObjectChunkSize(size), id, false);
}

void* NewMemoryPool::AllocateRaw(uint32_t size) {
    if (size + 10 > kMaxRequest) return nullptr;
    // The header encodes the chunk length: a chunk of 40 bytes gets 12 - 40 = -28, from which
    // ChunkSizeAt finds 12 + 28 = 40 and SizeOf 10 + 28 = 38, the bytes after the header. A chunk
    // must be longer than 12 bytes for the word to be negative and so differ from a class id.
    uint32_t chunk = RawChunkSize(size);
    return AllocateChunk(chunk, static_cast<int16_t>(12 - static_cast<int32_t>(chunk)), true);
}

void* NewMemoryPool::AllocateChunk(uint32_t chunk, int16_t header, bool raw) {
    // The open step takes effect before the blocks are searched: it may free
    // the blocks released by the previous step.
    StartPendingStep();
    BlockTrailer* block = _firstBlock;
    Hole* from = nullptr;
    // Slots count from 1, with 0 for a size never carved yet. The start found here states that no
    // hole in earlier blocks, nor up to `after` in this one, fits the size. For a chunk of 40 the
    // index is 4.
    if (uint16_t slot = _searchStartSlot[chunk / kChunkGranule]) {
        block = _searchStarts[slot - 1].block;
        from = _searchStarts[slot - 1].after;
    }
    if (block) {
        do {
            // A released block is freed at the next step: nothing new may go in it.
            if (!block->_released && HoleBound(block) >= chunk)
                if (void* result = CarveFromBlock(block, chunk, header, raw, from)) return result;
            // The remembered hole belongs to the first block tried; later blocks are searched from
            // their own list head. The loop ends at the ring's first block, not where it began,
            // because the blocks skipped at the start have nothing that fits.
            from = nullptr;
            block = block->_next;
        } while (block != _firstBlock);
    }
    BlockTrailer* added = AddBlockOrDie(raw);
    void* result = CarveFromBlock(added, chunk, header, raw);
    Check(result != nullptr, "0", kNewMemoryPoolFile, raw ? kRawLines.badHole : kObjectLines.badHole);
    return result;
}

// Takes the first hole that is large enough and returns the address after the new header. When
// none fits it returns null, having recorded how large the block's holes can be.
void* NewMemoryPool::CarveFromBlock(BlockTrailer* block, uint32_t chunk, int16_t header, bool raw,
                                    Hole* from) {
    const AllocationLines& lines = raw ? kRawLines : kObjectLines;
    // The anchor stands in for a hole whose _next is the head of the list, so the first hole is
    // unlinked like the others.
    Hole* const anchor = block->ListAnchor();
    Hole* previous = from ? from : anchor;
    // The holes up to `from` are smaller than the chunk.
    uint32_t largest = from ? chunk - kChunkGranule : 0;
    for (Hole* hole = previous->_next; hole; previous = hole, hole = hole->_next) {
        Check(hole != nullptr, "list", kNewMemoryPoolFile, lines.holeNull);
        if (hole->_size < chunk) {
            largest = std::max(largest, uint32_t{hole->_size}); // a copy: holes may lie unaligned
            continue;
        }
        // The block must be copied before the hole list or the bytes change; a later copy would
        // make undo restore a half-changed block.
        Touch(hole);
        // A hole is split when at least one slot is left over: 40 bytes out of a hole of 100 take
        // its front and leave a hole of 60 in the same place in the list.
        if (hole->_size >= chunk + kChunkGranule) {
            Hole* rest = AsHole(reinterpret_cast<uint8_t*>(hole) + chunk);
            Check(rest != nullptr, "newBuco", kNewMemoryPoolFile, lines.newHole);
            Hole* next = hole->_next;
            uint32_t restSize = hole->_size - chunk;
            rest->_header = kHoleHeader;
            rest->_next = next;
            rest->_size = restSize;
            previous->_next = rest;
            MoveSearchStartsOff(block, hole, rest, previous);
        } else if (hole->_size == chunk) {
            Check(previous != nullptr, "list", kNewMemoryPoolFile, lines.holeTaken);
            previous->_next = hole->_next;
            MoveSearchStartsOff(block, hole, nullptr, previous);
        } else {
            // Reached when a hole exceeds the chunk by less than one slot, which cannot be while
            // both are multiples of 10.
            AssertFailed("0", kNewMemoryPoolFile, lines.badHole);
        }
        // Every hole up to `previous` is smaller than this chunk.
        SetSearchStart(chunk, block, previous == anchor ? nullptr : previous);
        _freeBytes -= chunk;
        auto* at = reinterpret_cast<uint8_t*>(hole);
        // The header goes in first and the rest of the chunk is cleared, so a new object starts
        // with zero fields whatever the hole held before.
        std::memcpy(at, &header, sizeof header);
        std::memset(at + 2, 0, chunk - 2);
        return at + 2;
    }
    // The list was searched to its end, so the bound is known. With holes of 20 and 30 a request
    // for 40 records 30, and later requests above 30 pass the block by without a walk.
    SetHoleBound(block, largest);
    return nullptr;
}

// Bounds are indexed by block ordinal, and an ordinal beyond the vector counts as having none;
// that is why storing kNoHoleBound there needs no room.
void NewMemoryPool::SetHoleBound(const BlockTrailer* block, uint32_t bound) {
    if (block->_ordinal >= _holeBounds.size()) {
        if (bound == kNoHoleBound) return;
        _holeBounds.resize(block->_ordinal + 1, kNoHoleBound);
    }
    _holeBounds[block->_ordinal] = bound;
}

void NewMemoryPool::SetSearchStart(uint32_t chunk, BlockTrailer* block, Hole* after) {
    uint16_t& slot = _searchStartSlot[chunk / kChunkGranule];
    if (!slot) {
        _searchStarts.push_back(SearchStart{chunk, block, after});
        slot = static_cast<uint16_t>(_searchStarts.size());
        return;
    }
    _searchStarts[slot - 1].block = block;
    _searchStarts[slot - 1].after = after;
}

// Must run whenever a hole leaves the list, or a later search would follow a hole that is now an
// object. A start behind the carved hole may move to its rest: if the hole was too small for that
// size, the smaller rest is too. With no rest it falls back to the hole before, or to null for the
// list head.
void NewMemoryPool::MoveSearchStartsOff(BlockTrailer* block, Hole* carved, Hole* rest, Hole* previous) {
    Hole* const anchor = block->ListAnchor();
    for (SearchStart& start : _searchStarts)
        if (start.after == carved && start.block == block)
            start.after = rest ? rest : (previous == anchor ? nullptr : previous);
}

// ---- release ----

void NewMemoryPool::Free(void* address) {
    // The searches that the freed room may serve are moved back to it below.
    if (!BlockOf(address)) ForgetSearchStarts();
    StartPendingStep();
    // Looked up only after the step has started, since starting it can unlink blocks that the step
    // before released.
    BlockTrailer* block = BlockOf(address);
    Check(block != nullptr, "0", kNewMemoryPoolFile, 450);
    int16_t header = HeaderOf(address);
    uint32_t size;
    if (header < 0) {
        size = static_cast<uint32_t>(10 - header);
    } else {
        // A hole, a trailer or a zero word here means a double or foreign release.
        Check(header != 0 && header != kHoleHeader && header != kEndOfBlockMarker, "mi", kNewMemoryPoolFile,
              475);
        ClassRegistration* record = ClassRecordOf(address);
        Check(record != nullptr, "mi", kNewMemoryPoolFile, 475);
        // A class object may be released only once its listed pointer fields are all zero, so its
        // links have to be cut first. Raw chunks have no field list and skip this.
        if (const PointerFieldList* fields = record->PointerFields()) {
            for (int i = 0; i < fields->Size(); ++i) {
                uint32_t value;
                std::memcpy(&value, static_cast<uint8_t*>(address) + fields->At(i), sizeof value);
                Check(value == 0, "Invalid_deallocation", kNewMemoryPoolFile, 483);
            }
        }
        size = static_cast<uint32_t>(record->Size());
    }
    // Keep the release undoable even when nothing else in this block changed in the step.
    Touch(address);

    uint32_t length = ObjectChunkSize(size);
    _freeBytes += length;
    auto* start = static_cast<uint8_t*>(address) - 2;

    // The list is not in address order, so both neighbours are looked for in one pass, and there
    // can be at most two. Releasing 40 bytes at offset 100 between a hole of 30 at 70 and one of
    // 20 at 140 ends with start 70 and length 90, whichever is met first.
    int merges = 0;
    Hole* previous = block->ListAnchor();
    for (Hole* hole = previous->_next; hole && merges < 2;) {
        auto* at = reinterpret_cast<uint8_t*>(hole);
        Hole* next = hole->_next;
        if (at == start + length) {
            previous->_next = next;
            MoveSearchStartsOff(block, hole, nullptr, previous);
            length += hole->_size;
            ++merges;
        } else if (at + hole->_size == start) {
            previous->_next = next;
            MoveSearchStartsOff(block, hole, nullptr, previous);
            start = at;
            length += hole->_size;
            ++merges;
        } else {
            // `previous` advances only past holes that stay; after a merge it already links to the
            // next one.
            previous = hole;
        }
        hole = next;
    }

    Hole* merged = AsHole(start);
    Check(merged != nullptr, "ptr", kNewMemoryPoolFile, 505);
    merged->_header = kHoleHeader;
    merged->_size = length;
    merged->_next = block->_firstHole;
    block->_firstHole = merged;
    if (HoleBound(block) < length) SetHoleBound(block, length);
    // The merged hole heads its block's list: the searches of the sizes it
    // fits that started in this block or past it start at that head now; for
    // the other sizes it is one more hole too small.
    for (SearchStart& searchStart : _searchStarts)
        if (searchStart.block->_ordinal >= block->_ordinal && length >= searchStart.chunk) {
            searchStart.block = block;
            searchStart.after = nullptr;
        }

    // A block that held the released object had no hole as large as the
    // block: only the merged hole, at the head of the list, can be one now.
    if (merged->_size == _blockSize - kTrailerSize) {
        // A block that has become one hole is taken out of use: its hole leaves the list so
        // nothing is carved from it, and its capacity is no longer counted. It stays in the ring
        // until the next step starts, so this step can still be undone.
        previous = block->ListAnchor();
        MoveSearchStartsOff(block, merged, nullptr, previous);
        previous->_next = merged->_next;
        _capacity -= _blockSize - kTrailerSize;
        block->_released = 1;
    }
}

// ---- sizes and walks ----

uint32_t NewMemoryPool::SizeOf(const void* address) const {
    // Holes and trailers answer with their whole length, objects and raw chunks with the bytes
    // after the header. A zero word is padding and has size 0.
    int16_t header = HeaderOf(address);
    if (header == kHoleHeader) return AsHole(static_cast<uint8_t*>(const_cast<void*>(address)) - 2)->_size;
    if (header == kEndOfBlockMarker) return kTrailerSize;
    if (header == 0) return 0;
    if (header < 0) return static_cast<uint32_t>(10 - header);
    ClassRegistration* record = ClassRecordOf(address);
    Check(record != nullptr, "mi", kNewMemoryPoolFile, 602);
    return static_cast<uint32_t>(record->Size());
}

ClassRegistration* NewMemoryPool::ClassRecordOf(const void* object) const {
    return _infoArray ? _infoArray->RecordAt(HeaderOf(object)) : nullptr;
}

// Takes the address of the header itself, not of the object, and gives the distance to the
// following chunk.
uint32_t NewMemoryPool::ChunkSizeAt(const uint8_t* header) const {
    int16_t word = ReadWordInNewMemoryPool(header);
    if (word == kHoleHeader) return AsHole(const_cast<uint8_t*>(header))->_size;
    if (word < 0) return static_cast<uint32_t>(12 - word);
    return ObjectChunkSize(SizeOf(header + 2));
}

// Fixes the trailer that is last now as the end of the walks, so blocks added behind it during a
// walk are not visited.
void NewMemoryPool::SetIterationEnd() {
    _cursor = reinterpret_cast<uint8_t*>(_lastBlock);
}

bool NewMemoryPool::BeforeWalkEnd(const BlockTrailer* block, const uint8_t* at) const {
    // The walk ends at a block's trailer: the blocks made before its block
    // lie wholly before it, whatever their addresses.
    const auto* end =
        reinterpret_cast<const BlockTrailer*>(_cursor ? _cursor : reinterpret_cast<uint8_t*>(_lastBlock));
    if (block != end) return block->_ordinal < end->_ordinal;
    return at < reinterpret_cast<const uint8_t*>(end);
}

void* NewMemoryPool::FirstChunk() const {
    if (!_firstBlock) return nullptr;
    uint8_t* at = BlockStart(_firstBlock);
    // Zero words are gaps and not chunks, so they are stepped over two bytes at a time.
    while (BeforeWalkEnd(_firstBlock, at) && ReadWordInNewMemoryPool(at) == 0)
        at += 2;
    return BeforeWalkEnd(_firstBlock, at) ? at + 2 : nullptr;
}

void* NewMemoryPool::NextChunk(void* address) const {
    auto* header = static_cast<uint8_t*>(address) - 2;
    int16_t word = ReadWordInNewMemoryPool(header);
    uint8_t* next;
    const BlockTrailer* block;
    // Trailers and holes are returned like other chunks, so callers must filter by header. From a
    // trailer the walk goes on at the start of the next block, except at the last one, where it
    // ends.
    if (word == kEndOfBlockMarker) {
        auto* trailer = reinterpret_cast<BlockTrailer*>(header);
        if (trailer == _lastBlock) return nullptr;
        block = trailer->_next;
        next = BlockStart(block);
    } else {
        block = BlockOf(header);
        if (!block) return nullptr;
        next = word == 0 ? header + 2 : header + ChunkSizeAt(header);
    }
    while (BeforeWalkEnd(block, next) && ReadWordInNewMemoryPool(next) == 0)
        next += 2;
    return BeforeWalkEnd(block, next) ? next + 2 : nullptr;
}

// ---- undo ----

void NewMemoryPool::TouchInStep(const void* address) {
    // Must come first: a starting step clears the saved marks. Otherwise a block copied in the
    // step before would look already copied, and its state at the start of this step would be
    // lost.
    StartPendingStep();
    if (!_undoEnabled) return;
    BlockTrailer* block = BlockOf(address);
    Check(block != nullptr, "0", kNewMemoryPoolFile, 1186);
    // Only the first touch in a step makes a copy, which therefore holds the block as the step
    // found it. Callers have to touch before they write.
    if (block->_saved) return;
    block->_saved = 1;
    block->_undoCopy =
        static_cast<uint8_t*>(TrackedGlobalAlloc(kGlobalZeroInit, _blockSize, kNewMemoryPoolFile, 1194));
    // The last kUndoCopyTail bytes stay out of the copy. ExchangeSavedBlocks and StepLeftEveryByte
    // leave out the same tail, and the three must agree.
    std::memcpy(block->_undoCopy, BlockStart(block), _blockSize - kUndoCopyTail);
}

// Only opens the step. The step before stays in the blocks until the first change calls StartStep,
// so a step without changes leaves it untouched.
void NewMemoryPool::BeginEdit() {
    Check(!InExclusiveStep(), "!_exclusiveStep", kNewMemoryPoolFile, __LINE__);
    _inStep = 1;
    _stepStarted = 0;
    _unrecordedInStep = 0;
    if (EditStepListener* listener = CurrentEditStepListener()) listener->StepOpening();
}

void NewMemoryPool::StartStep() {
    _stepStarted = 1;
    const uint8_t modified = _modified;
    _modified = 1;
    if (EditStepListener* listener = CurrentEditStepListener()) listener->StepOpened();
    KeepStepBefore();
    // Stored after KeepStepBefore, which resets the whole record on its way and would wipe the
    // value.
    _stepBefore.modified = modified;
}

// Moves the undo state of every block into _stepBefore, which owns the copies from then on, and
// clears the marks in the blocks for the new step.
void NewMemoryPool::KeepStepBefore() {
    // The step before the previous one can no longer come back.
    DropStepBefore();
    _stepBefore.held = true;
    BlockTrailer* block = _firstBlock;
    // Counted beforehand because unlinking can change _firstBlock, so the start of the ring cannot
    // serve as the end of the loop.
    const int count = BlockCount();
    for (int i = 0; i < count; ++i) {
        BlockTrailer* next = block->_next;
        _stepBefore.blocks.push_back(
            {block, block->_undoCopy, block->_saved, block->_created, block->_released});
        block->_saved = 0;
        block->_undoCopy = nullptr;
        block->_created = 0;
        // A released block holds no objects: it leaves the ring, and its
        // memory waits until the previous step can no longer come back.
        if (block->_released) UnlinkBlock(block);
        block = next;
    }
    _stepBefore.capacity = _capacity;
    _stepBefore.freeBytes = _freeBytes;
    _stepBefore.blocksMade = _blocksMade;
}

// From here on the kept step cannot be restored: its copies are freed, and so are the blocks it
// released, which no longer belong to the ring. Harmless when no step is held.
void NewMemoryPool::DropStepBefore() {
    for (const KeptBlock& kept : _stepBefore.blocks) {
        if (kept.copy) TrackedGlobalFree(kept.copy);
        if (kept.released) TrackedGlobalFree(BlockStart(kept.block));
    }
    _stepBefore = KeptStep{};
}

void NewMemoryPool::GiveBackStepBefore() {
    const auto kept = [this](const BlockTrailer* block) {
        return std::any_of(_stepBefore.blocks.begin(), _stepBefore.blocks.end(),
                           [block](const KeptBlock& each) { return each.block == block; });
    };
    // The rolled-back step's copies go, and so do the blocks it made.
    std::vector<BlockTrailer*> made;
    // Blocks to be removed are only collected in this walk, since freeing one would destroy the
    // link that leads to the next.
    BlockTrailer* block = _firstBlock;
    const int count = BlockCount();
    for (int i = 0; i < count; ++i, block = block->_next) {
        if (block->_undoCopy) TrackedGlobalFree(block->_undoCopy);
        block->_undoCopy = nullptr;
        if (!kept(block)) made.push_back(block);
    }
    for (BlockTrailer* each : made) {
        UnlinkBlock(each);
        TrackedGlobalFree(BlockStart(each));
    }
    for (const KeptBlock& each : _stepBefore.blocks) {
        // A released block returns to its place by ordinal still marked released, so an undo of
        // its step can revive it while allocation keeps passing it over.
        if (each.released) LinkBlockInOrder(each.block);
        each.block->_undoCopy = each.copy;
        each.block->_saved = each.saved;
        each.block->_created = each.created;
        each.block->_released = each.released;
    }
    _modified = _stepBefore.modified;
    _capacity = _stepBefore.capacity;
    _freeBytes = _stepBefore.freeBytes;
    // Ordinals of the blocks just removed become free again, and the next new block takes the
    // first of them.
    _blocksMade = _stepBefore.blocksMade;
    _stepBefore = KeptStep{};
    ForgetSearchStarts();
}

// An uncopied block counts as unchanged, which holds only while the whole step was recorded;
// EndEdit asks StepRecordedWhole first for that reason.
bool NewMemoryPool::StepLeftEveryByte() const {
    const uint32_t length = _blockSize - kUndoCopyTail;
    const BlockTrailer* block = _firstBlock;
    const int count = BlockCount();
    for (int i = 0; i < count; ++i, block = block->_next) {
        if (block->_created || block->_released) return false;
        if (block->_saved && std::memcmp(BlockStart(block), block->_undoCopy, length) != 0) return false;
    }
    return true;
}

bool NewMemoryPool::EndEdit() {
    // A step whose every block ends as it began changed nothing: the step
    // before it stays the one Undo and Redo act on (a drag that came back
    // to where it started, a dialog confirmed with what it showed).
    const bool nothingLeft = StepRecordedWhole() && StepLeftEveryByte();
    _inStep = 0;
    _exclusiveStep = 0;
    // Three endings follow: a changed step is reported closed, a started one that left every byte
    // as it was is reported rolled back, and one that never took effect is reported discarded.
    const bool changed = _stepStarted != 0 && !nothingLeft;
    _stepStarted = 0;
    if (nothingLeft) GiveBackStepBefore();
    if (EditStepListener* listener = CurrentEditStepListener()) {
        if (changed)
            listener->StepClosed();
        else if (nothingLeft)
            listener->StepRolledBack();
        else
            listener->StepDiscarded();
    }
    return changed;
}

// Exchanges the blocks as an undo does, then frees the copies that now hold the step's own work,
// so it cannot be redone. A step not recorded whole is merely closed: its changes stay and the
// answer is false.
bool NewMemoryPool::RollBack() {
    if (!_inStep) return false;
    if (!StepRecordedWhole()) {
        // Nothing to take back, or no copies to take all of it back from.
        EndEdit();
        return false;
    }
    HeldMemos::CheckNoneHeld(__LINE__);
    RingEdits::Note(); // the exchanged blocks hold ring links
    ExchangeSavedBlocks(kRollBackBufferLine, kRollBackCopyLine, true);
    _inStep = 0;
    _exclusiveStep = 0;
    _stepStarted = 0;
    GiveBackStepBefore();
    if (EditStepListener* listener = CurrentEditStepListener()) listener->StepRolledBack();
    return true;
}

// Switches a block in or out of use by its mark and the capacity alone; no memory is freed, so the
// switch can be reversed. Asking for the present state returns early, which keeps the capacity
// from being counted twice.
void NewMemoryPool::SetBlockLive(BlockTrailer* block, bool live) {
    ForgetSearchStarts();
    if (live == !block->_released) return;
    block->_released = live ? 0 : 1;
    if (live)
        _capacity += _blockSize - kTrailerSize;
    else
        _capacity -= _blockSize - kTrailerSize;
}

// Swaps each saved block with its copy instead of just restoring it, so the state left behind is
// there for the way back. Blocks not saved are the same on both sides of the step and are passed
// over.
void NewMemoryPool::ExchangeSavedBlocks(int bufferLine, int missingCopyLine, bool isUndo) {
    ForgetSearchStarts();
    uint32_t length = _blockSize - kUndoCopyTail;
    auto* buffer =
        static_cast<uint8_t*>(TrackedGlobalAlloc(kGlobalZeroInit, length, kNewMemoryPoolFile, bufferLine));
    BlockTrailer* block = _firstBlock;
    int count = BlockCount();
    for (int i = 0; i < count; ++i, block = block->_next) {
        if (!block->_saved) continue;
        Check(block->_undoCopy != nullptr, "0", kNewMemoryPoolFile, missingCopyLine);
        uint8_t* start = BlockStart(block);
        std::memcpy(buffer, start, length);
        std::memcpy(start, block->_undoCopy, length);
        std::memcpy(block->_undoCopy, buffer, length);
        // A block made in the step goes out of use on undo and returns on redo. One emptied by the
        // step returns on undo and is then marked created, so that the following redo takes it out
        // again through the first branch.
        if (block->_created && !block->_released) {
            SetBlockLive(block, false);
        } else if (block->_released && (isUndo || block->_created)) {
            SetBlockLive(block, true);
            block->_created = 1;
        }
    }
    TrackedGlobalFree(buffer);
}

// Undo and Redo run the same swap, and the pool keeps no note here of which side is showing, so
// the caller has to alternate them.
void NewMemoryPool::Undo() {
    HeldMemos::CheckNoneHeld(__LINE__);
    // Undo or redo inside an open step acts on that step: it takes effect first.
    StartPendingStep();
    RingEdits::Note(); // the exchanged blocks hold ring links
    ExchangeSavedBlocks(1203, 1213, true);
}
void NewMemoryPool::Redo() {
    HeldMemos::CheckNoneHeld(__LINE__);
    // Undo or redo inside an open step acts on that step: it takes effect first.
    StartPendingStep();
    RingEdits::Note();
    ExchangeSavedBlocks(1239, 1250, false);
}

void NewMemoryPool::SuspendRecording() {
    if (EditStepListener* listener = CurrentEditStepListener()) listener->RecordingSuspended();
    // The mark holds for the rest of the step: BeginEdit clears it, not ResumeRecording, because
    // changes made without copies cannot be taken back later.
    if (_inStep) _unrecordedInStep = 1;
    _undoEnabled = 0;
}

// Recording is a flag and not a count, so one resume ends any number of suspends.
void NewMemoryPool::ResumeRecording() {
    if (EditStepListener* listener = CurrentEditStepListener()) listener->RecordingResumed();
    _undoEnabled = 1;
}

// ---- document file ----

LoadResult NewMemoryPool::Load(ObjectFile& file) {
    ForgetSearchStarts();
    return PoolReader(*this, file).Read();
}

SaveResult NewMemoryPool::Save(ObjectFile& file) {
    return PoolWriter(*this, file).Write();
}

// ---- block array and linear offsets ----

void NewMemoryPool::BuildBlockArray() {
    _blockStarts.clear();
    // Linear offsets start at the block that holds the document and then follow the ring. With
    // blocks A, B, C and the document in B the order is B, C, A. Without a document the first
    // block leads.
    BlockTrailer* origin = _rootDocument ? BlockOf(_rootDocument) : nullptr;
    if (!origin) origin = _firstBlock;
    if (!origin) return;
    BlockTrailer* block = origin;
    do {
        _blockStarts.push_back(BlockStart(block));
        block = block->_next;
    } while (block != origin);
}

void NewMemoryPool::ReleaseBlockArray() {
    _blockStarts.clear();
}

// Works on the array from BuildBlockArray: an address 50 bytes into its third block gives 2 *
// _blockSize + 50. False means that no listed block holds the address.
bool NewMemoryPool::LinearOffsetOf(const void* address, uint32_t* offset) const {
    auto* at = static_cast<const uint8_t*>(address);
    for (std::size_t i = 0; i < _blockStarts.size(); ++i) {
        if (at >= _blockStarts[i] && at < _blockStarts[i] + _blockSize) {
            *offset = static_cast<uint32_t>(i * _blockSize + (at - _blockStarts[i]));
            return true;
        }
    }
    return false;
}

void* NewMemoryPool::AddressOfLinear(uint32_t offset) const {
    uint32_t index = offset / _blockSize;
    if (index >= _blockStarts.size()) return nullptr;
    return _blockStarts[index] + offset % _blockSize;
}

// ---- object numbering ----

uint32_t NewMemoryPool::SlotCount() const {
    // Counts 10-byte slots over whole blocks, trailers included, since linear offsets run across
    // them too.
    return static_cast<uint32_t>(BlockCount()) * _blockSize / 10;
}

void NewMemoryPool::MarkUsed(uint32_t offset) {
    Check(offset % 10 == 0, "(bit % 10) == 0", kNewMemoryPoolFile, 1403);
    // Each entry covers 8 slots, that is 80 bytes. Offset 250 is slot 25, which is bit 1 of entry
    // 3.
    _numbering[offset / 80].used |= static_cast<uint8_t>(1u << ((offset / 10) % 8));
}

void NewMemoryPool::MarkSpecial(uint32_t offset) {
    Check(offset % 10 == 0, "(bit % 10) == 0", kNewMemoryPoolFile, 1416);
    _numbering[offset / 80].special |= static_cast<uint8_t>(1u << ((offset / 10) % 8));
}

void NewMemoryPool::MarkObjects() {
    // The document has to be known before the block array is built, because its block comes first
    // in the linear order and so decides the numbers of all objects.
    if (!_rootDocument) {
        for (void* chunk = FirstChunk(); chunk; chunk = NextChunk(chunk)) {
            if (HeaderOf(chunk) == 1) {
                _rootDocument = chunk;
                break;
            }
        }
    }
    BuildBlockArray();
    _numbering.assign(SlotCount() / 8 + 1, NumberingEntry{0, 0, 0});
    for (void* chunk = FirstChunk(); chunk; chunk = NextChunk(chunk)) {
        int16_t header = HeaderOf(chunk);
        if (header == kHoleHeader || header == kEndOfBlockMarker || header == 0) continue;
        uint32_t offset;
        // The offset is that of the header, two bytes before the object, since chunks and not
        // objects start on 10-byte slots.
        if (!LinearOffsetOf(static_cast<uint8_t*>(chunk) - 2, &offset)) continue;
        MarkUsed(offset);
        if (header < 0 || IsSpecialClass(header)) MarkSpecial(offset);
    }
    BuildCounts();
}

// Each entry's count includes its own objects. Entries with 2, 0 and 3 objects get 2, 2 and 5; a
// lookup of 2 has to find the first of them, and it does because entries go in from low to high.
void NewMemoryPool::BuildCounts() {
    _countToEntry.clear();
    uint32_t running = 0;
    for (uint32_t i = 0; i < _numbering.size(); ++i) {
        running += static_cast<uint32_t>(__builtin_popcount(_numbering[i].used));
        _numbering[i].count = running;
        _countToEntry.emplace(running, i);
    }
}

// Walks back from the offset to the nearest used slot, the start of the chunk it lies in, and
// counts the used slots up to it. With chunks at slots 0, 3 and 9, offset 56 goes back from slot 5
// to slot 3: number 2, distance (56 - 30) / 2 = 13 words, measured from the header. An offset
// inside a hole would be credited to the chunk before it.
NewMemoryPool::NumberAndRemainder NewMemoryPool::OffsetToNumber(uint32_t offset) const {
    long bit = static_cast<long>(offset / 10);
    while (bit >= 0 && !(_numbering[bit / 8].used & (1u << (bit % 8))))
        --bit;
    long byteNumber = bit < 0 ? -1 : bit / 8;
    Check(byteNumber >= 0, "(long)byteNumber>=0", kNewMemoryPoolFile, 1448);
    uint32_t entry = static_cast<uint32_t>(bit / 8);
    uint32_t before = entry ? _numbering[entry - 1].count : 0;
    uint32_t mask = (2u << (bit % 8)) - 1;
    uint32_t number = before + static_cast<uint32_t>(__builtin_popcount(_numbering[entry].used & mask));
    uint32_t distance = offset - static_cast<uint32_t>(bit) * 10;
    Check(distance % 2 == 0, "!_offset%2", kNewMemoryPoolFile, 1468);
    return {number, distance / 2};
}

// The reverse, with numbers from 1. With chunks at slots 0, 3 and 9 the totals are 2 and 3, so
// number 3 is found in entry 1 as its first used bit, slot 9, offset 90. A number outside the
// range fails the check; HasNumber tests for that beforehand.
uint32_t NewMemoryPool::NumberToOffset(uint32_t number) const {
    Check(number != 0, "objectNumber", kNewMemoryPoolFile, 1476);
    auto found = _countToEntry.lower_bound(number);
    Check(found != _countToEntry.end(), "objectNumber", kNewMemoryPoolFile, 1476);
    uint32_t entry = found->second;
    uint32_t remaining = number - (entry ? _numbering[entry - 1].count : 0);
    for (uint32_t bit = 0; bit < 8; ++bit) {
        if (_numbering[entry].used & (1u << bit)) {
            if (--remaining == 0) return (entry * 8 + bit) * 10;
        }
    }
    AssertFailed("objectNumber", kNewMemoryPoolFile, 1476);
}

bool NewMemoryPool::HasNumber(uint32_t number) const {
    return number != 0 && !_numbering.empty() && number <= _numbering.back().count;
}

void* NewMemoryPool::NumberToAddress(uint32_t number) const {
    // The added 2 steps over the header, so the result is the object's own address.
    return AddressOfLinear(NumberToOffset(number) + 2);
}

bool NewMemoryPool::IsSpecial(uint32_t offset) const {
    // An offset between slots or past the table is answered with false and not with a failed
    // check.
    if (offset % 10 != 0 || offset / 80 >= _numbering.size()) return false;
    return (_numbering[offset / 80].special & (1u << ((offset / 10) % 8))) != 0;
}
