#pragma once

#include "store/FileResult.h"
#include "store/PoolLayout.h"

#include <cstdint>
#include <map>
#include <vector>

class ClassRegistration;
class ObjectFile;

// The memory of one document: every persistent object lives in a chunk of a
// block of this pool, behind a 16-bit header naming its class. Blocks are kept
// in a ring in the order the pool made them; free space is a first-fit list of holes per
// block. The pool also gives one level of undo: the first change to a block in
// an edit step copies the block, and Undo and Redo exchange block and copy.
// Only the memory manager reaches a pool.
class NewMemoryPool {
public:
    // Size 0 makes a growing pool of 150,040-byte blocks; any other size makes a
    // pool of one block with that many usable bytes.
    explicit NewMemoryPool(uint32_t size);
    ~NewMemoryPool();
    NewMemoryPool(const NewMemoryPool&) = delete;
    NewMemoryPool& operator=(const NewMemoryPool&) = delete;

    void* Allocate(uint32_t size, const char* className);
    void* AllocateRaw(uint32_t size);
    void Free(void* address);

    // Size of what lies at a chunk's address (header + 2): a hole's size, 40 for
    // a trailer, an object's class size, a raw block's chunk size - 2, 0 for a zero word.
    uint32_t SizeOf(const void* address) const;
    ClassRegistration* ClassRecordOf(const void* object) const;

    // Walking the chunks: start at FirstChunk and call NextChunk until null;
    // skip entries whose header is a hole, a trailer or zero.
    void SetIterationEnd();
    void* FirstChunk() const;
    void* NextChunk(void* address) const;
    static int16_t HeaderOf(const void* address) {
        return *reinterpret_cast<const int16_t*>(static_cast<const char*>(address) - 2);
    }

    // Undo by block copies.
    // A step opened by BeginEdit takes effect at its first change (an
    // allocation, a free or a touched block): only then is the pool marked
    // modified and the previous step set aside. It is kept, copies and all,
    // until the next step takes effect, so that a step that ends as it began
    // gives it back: a step that changes nothing, one whose every block ends
    // byte for byte as it was copied, and one rolled back (RollBack) leave the
    // previous step the one Undo and Redo act on. EndEdit answers whether the
    // step changed anything.
    // Inline up to the first change of a step: an edit touches its objects many times.
    void Touch(const void* address) {
        if (!_inStep || (_stepStarted && !_undoEnabled)) return;
        TouchInStep(address);
    }
    // An open step may not hold another: BeginEdit inside an exclusive step
    // (a whole recording, which one Undo must take back as it was) ends the
    // process, for a nested step would close the outer one and drop its copies.
    void BeginEdit();
    // Makes the open step exclusive until it closes.
    void MakeStepExclusive() { _exclusiveStep = _inStep; }
    bool InExclusiveStep() const { return _inStep != 0 && _exclusiveStep != 0; }
    bool EndEdit();
    // Closes the open step and takes it back whole: every block it changed
    // gets its bytes from before the step, the blocks it made go, and the
    // previous step becomes again the one Undo and Redo act on, as if the
    // step had never been opened (an Escape in a drag, a paste refused after
    // it began to write). The listener hears StepRolledBack; a step that had
    // changed nothing is discarded as EndEdit discards it. False when nothing
    // was rolled back.
    bool RollBack();
    // Makes the open step take effect now, as its first change would.
    void StartPendingStep() {
        if (_inStep && !_stepStarted) StartStep();
    }
    // Opens the last closed step again, keeping the copies it took, so that
    // what follows is undone with it. That step has taken effect already.
    void ResumeEdit() {
        _inStep = 1;
        _stepStarted = 1;
    }
    void Undo();
    void Redo();
    void SuspendRecording();
    void ResumeRecording();

    // Object numbering of the interchange file variant.
    uint32_t SlotCount() const;
    void MarkObjects();
    void MarkUsed(uint32_t offset);
    void MarkSpecial(uint32_t offset);
    void BuildCounts();
    struct NumberAndRemainder {
        uint32_t number;
        uint32_t words;
    };
    NumberAndRemainder OffsetToNumber(uint32_t offset) const;
    uint32_t NumberToOffset(uint32_t number) const;
    // Whether an object of that number exists (for readers that must not trust a number).
    bool HasNumber(uint32_t number) const;
    void* NumberToAddress(uint32_t number) const;
    bool IsSpecial(uint32_t offset) const;

    // The document file. Load reads a native or interchange file into this pool,
    // which must be empty; on failure the pool is left empty and the matching
    // flag is set. Save writes the pool in the native variant without changing it.
    LoadResult Load(ObjectFile& file);
    SaveResult Save(ObjectFile& file);

    // As constructed: one block whose chunk area is one hole, no root document.
    bool IsEmpty() const;
    // Back to that state: every block but the first is freed and the first is
    // emptied; the flags of the last load stay.
    void ResetToEmpty();
    // For a file reader filling an empty block: the first `used` bytes of the
    // block's chunk area now hold chunks, and the rest becomes one hole (none
    // when nothing is left).
    void SetBlockFill(BlockTrailer* block, uint32_t used);

    // Blocks.
    BlockTrailer* FirstBlock() const { return _firstBlock; }
    BlockTrailer* LastBlock() const { return _lastBlock; }
    uint8_t* BlockStart(const BlockTrailer* trailer) const;
    BlockTrailer* BlockOf(const void* address) const; // null when no block holds the address
    int BlockCount() const;
    // Adds an empty block (one hole spanning it) to the ring. Returns null, with
    // nothing changed, when memory is exhausted.
    BlockTrailer* TryAddBlock();
    // The block array of a save or load pass: blocks along the ring from the root document's block.
    void BuildBlockArray();
    void ReleaseBlockArray();
    const std::vector<uint8_t*>& BlockStarts() const { return _blockStarts; }
    // Linear image offset of an address (block index in the block array × block size + place in the block).
    bool LinearOffsetOf(const void* address, uint32_t* offset) const;
    void* AddressOfLinear(uint32_t offset) const;

    uint32_t BlockSize() const { return _blockSize; }
    uint32_t Capacity() const { return _capacity; }
    uint32_t FreeBytes() const { return _freeBytes; }
    bool IsSingleBlock() const { return _singleBlock != 0; }
    void* Cursor() const { return _cursor; }
    void SetCursor(void* cursor) { _cursor = static_cast<uint8_t*>(cursor); }

    void* RootDocument() const { return _rootDocument; }
    void SetRootDocument(void* document) { _rootDocument = document; }
    bool IsModified() const { return _modified != 0; }
    void SetModified(bool modified) { _modified = modified; }
    bool LoadFailed() const { return _loadFailed != 0; }
    void SetLoadFailed(bool failed) { _loadFailed = failed; }
    bool FileUnreadable() const { return _fileUnreadable != 0; }
    void SetFileUnreadable(bool unreadable) { _fileUnreadable = unreadable; }
    bool UnknownClass() const { return _unknownClass != 0; }
    void SetUnknownClass(bool unknown) { _unknownClass = unknown; }
    bool UndoEnabled() const { return _undoEnabled != 0; }
    bool InStep() const { return _inStep != 0; }
    // A step is open but has changed nothing yet: a value that drawing
    // measures and keeps (a layout cache) is not stored now, for storing it
    // would make a step of a command that changed nothing.
    bool StepPending() const { return _inStep != 0 && _stepStarted == 0; }
    std::map<uint32_t, uint8_t*>& OffsetMap() { return _offsetMap; }

private:
    struct NumberingEntry {
        uint8_t used;
        uint8_t special;
        uint32_t count;
    };

    void* AllocateChunk(uint32_t chunk, int16_t header, bool raw);
    void TouchInStep(const void* address);
    void StartStep();
    // Whether every block the open step copied holds the bytes of its copy
    // again and the step made no block: the step changed nothing.
    bool StepLeftEveryByte() const;
    // Whether the open step took effect and every change it made was
    // recorded, so that its copies can take it back.
    bool StepRecordedWhole() const {
        return _stepStarted && _undoEnabled && !_unrecordedInStep && _stepBefore.held;
    }
    // The step before the open one: set aside when the open step takes effect
    // (KeepStepBefore), given back by a roll-back (GiveBackStepBefore),
    // dropped with its copies and the blocks it released when the step after
    // the open one takes effect (DropStepBefore).
    void KeepStepBefore();
    void GiveBackStepBefore();
    void DropStepBefore();
    // The first fit in the block's hole list from the hole after `from` (the
    // list's start when null); null when none fits. A fit is remembered as
    // the search start of its size.
    void* CarveFromBlock(BlockTrailer* block, uint32_t chunk, int16_t header, bool raw, Hole* from = nullptr);
    // After the hole `carved` of a block was cut down to `rest` (null when it
    // was taken whole; `previous` was before it in the list), the search
    // starts that stood on it stand on what took its place.
    void MoveSearchStartsOff(BlockTrailer* block, Hole* carved, Hole* rest, Hole* previous);
    BlockTrailer* AddBlockOrDie(bool raw);
    // Makes fresh zeroed memory an empty block flagged created, last in the ring.
    BlockTrailer* AdoptNewBlock(uint8_t* start);
    // Puts the block into the ring at its place in the order of making.
    void LinkBlockInOrder(BlockTrailer* block);
    void UnlinkBlock(BlockTrailer* block);
    void FreeBlockMemory(BlockTrailer* block);
    BlockTrailer* InitializeBlock(uint8_t* start);
    BlockTrailer* TrailerFromStart(uint8_t* start) const {
        return reinterpret_cast<BlockTrailer*>(start + _blockSize - kTrailerSize);
    }
    uint32_t ChunkSizeAt(const uint8_t* header) const;
    void ExchangeSavedBlocks(int bufferLine, int missingCopyLine, bool isUndo);
    void SetBlockLive(BlockTrailer* block, bool live);
    // Anything that may enlarge a hole or change the ring makes the remembered
    // search starts wrong: they are forgotten.
    // The block found last by BlockOf is forgotten with them: every block
    // leaves the ring through here.
    void ForgetSearchStarts() {
        for (const SearchStart& start : _searchStarts)
            _searchStartSlot[start.chunk / kChunkGranule] = 0;
        _searchStarts.clear();
        _lastBlockFound = nullptr;
        _holeBounds.clear();
    }
    // The size no hole of the block exceeds, as far as a search has seen.
    uint32_t HoleBound(const BlockTrailer* block) const {
        return block->_ordinal < _holeBounds.size() ? _holeBounds[block->_ordinal] : kNoHoleBound;
    }
    void SetHoleBound(const BlockTrailer* block, uint32_t bound);
    // Remembers where the next search for `chunk` bytes starts.
    void SetSearchStart(uint32_t chunk, BlockTrailer* block, Hole* after);
    // Whether the chunk-area address of the block lies before the end of a
    // walk of the chunks (the cursor, or the last block's end).
    bool BeforeWalkEnd(const BlockTrailer* block, const uint8_t* at) const;
    bool Holds(const BlockTrailer* block, const uint8_t* address) const {
        return address >= BlockStart(block) &&
               address < reinterpret_cast<const uint8_t*>(block) + kTrailerSize;
    }

    uint8_t _modified = 0;
    void* _rootDocument = nullptr;
    uint8_t _loadFailed = 0;
    uint8_t _fileUnreadable = 0;
    uint8_t _unknownClass = 0;
    BlockTrailer* _firstBlock = nullptr;
    BlockTrailer* _lastBlock = nullptr;
    uint8_t* _memoryPoolPointer = nullptr;
    uint32_t _capacity = 0;
    uint8_t* _cursor = nullptr;
    uint32_t _freeBytes = 0;
    uint8_t _singleBlock = 0;
    std::vector<uint8_t*> _blockStarts;
    std::map<uint32_t, uint8_t*> _offsetMap;
    // The blocks made so far: the ordinal of the next block.
    uint32_t _blocksMade = 0;
    // First fit walks the ring (in the order of making) from its first block, and
    // each block's hole list from its head; once a pool is large (and its
    // blocks fragmented) that walk passes every full block and every small
    // hole on each allocation. For each chunk size the block where the last
    // search found room is remembered, with the hole before the one it took:
    // no block before it, and no hole up to that one, has room that large,
    // and carving only ever shrinks holes, so the next search of that size
    // may start there and finds the very hole that a walk from the first block
    // would find. A release in a block sends its starts back to the list's head.
    // The starts are few (one per chunk size in use) and every carve and
    // release looks at all of them: they lie side by side, and a table by
    // chunk size (in granules) gives the place of a size's start, plus one
    // (0: none).
    struct SearchStart {
        uint32_t chunk;
        BlockTrailer* block;
        Hole* after; // null: the head of the block's hole list
    };
    std::vector<SearchStart> _searchStarts;
    std::vector<uint16_t> _searchStartSlot =
        std::vector<uint16_t>(ObjectChunkSize(kMaxRequest) / kChunkGranule + 1, 0);
    // A search that walks a block to the end of its list without finding
    // room learns the largest hole it holds; searches of that size or larger
    // then pass the block by instead of walking its list again (a block full
    // of small holes would cost each of them a walk). Carving only shrinks
    // holes; a release raises its block's bound to the hole it makes. Kept by
    // block ordinal and forgotten with the search starts.
    static constexpr uint32_t kNoHoleBound = UINT32_MAX;
    std::vector<uint32_t> _holeBounds;
    // The block that held the address BlockOf was asked last: an edit
    // touches and frees objects of a few blocks, most often of the same one.
    mutable BlockTrailer* _lastBlockFound = nullptr;
    uint32_t _blockSize = 0;
    std::vector<NumberingEntry> _numbering;
    std::map<uint32_t, uint32_t> _countToEntry;
    // The step before the open one, as it stood when the open step took
    // effect: every block then in the ring with its copy and flags (a block
    // the step had released is out of the ring, its memory kept), and the
    // counters the open step may move.
    struct KeptBlock {
        BlockTrailer* block;
        uint8_t* copy;
        uint8_t saved;
        uint8_t created;
        uint8_t released;
    };
    struct KeptStep {
        std::vector<KeptBlock> blocks;
        uint8_t modified = 0;
        uint32_t capacity = 0;
        uint32_t freeBytes = 0;
        uint32_t blocksMade = 0;
        bool held = false;
    };
    KeptStep _stepBefore;
    uint8_t _undoEnabled = 0;
    uint8_t _inStep = 0;
    uint8_t _stepStarted = 0;      // the open step has changed the pool
    uint8_t _exclusiveStep = 0;    // the open step admits no step inside it
    uint8_t _unrecordedInStep = 0; // recording was suspended while the open step was open
};
