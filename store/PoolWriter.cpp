#include "store/PoolWriter.h"

#include "platform/AssertFailed.h"
#include "store/Administrator.h"
#include "store/ClassNameList.h"
#include "store/ClassRegistration.h"
#include "store/ClassTable.h"
#include "store/NewMemoryPool.h"
#include "store/ObjectFile.h"
#include "store/PointerFieldList.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kPoolWriterFile = "NewMemoryPool";

int16_t WordAtInPoolWriter(const uint8_t* at) {
    int16_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

} // namespace

PoolWriter::PoolWriter(NewMemoryPool& pool, ObjectFile& file, SaveExtent extent)
    : _pool(pool), _file(file), _extent(extent), _usable(pool.BlockSize() - kTrailerSize) {}

// Calls visit(chunk, header, chunk size) for every chunk of a block's chunk area, in address order.
template <class Visit> void PoolWriter::WalkBlock(uint8_t* start, Visit visit) const {
    uint8_t* end = start + _usable;
    for (uint8_t* at = start; at < end;) {
        int16_t header = WordAtInPoolWriter(at);
        uint32_t size;
        if (header == kHoleHeader) {
            std::memcpy(&size, at + 6, sizeof size);
            Check(size % 10 == 0 && size >= 10, "!(objDim%10)", kPoolWriterFile, 2690);
        } else if (header < 0) {
            size = static_cast<uint32_t>(12 - header);
            Check(size % 10 == 0, "!((objDim+2)%10)", kPoolWriterFile, 2680);
        } else if (header > 0 && header != kEndOfBlockMarker) {
            ClassRegistration* record = _infoArray->RecordAt(header);
            Check(record != nullptr && record->IsBuilt(), "mi", kPoolWriterFile, 2753);
            size = ObjectChunkSize(static_cast<uint32_t>(record->Size()));
            Check(size % 10 == 0, "!((objDim+2)%10)", kPoolWriterFile, 2680);
        } else {
            AssertFailed("0", kPoolWriterFile, 2717);
        }
        Check(size <= static_cast<uint32_t>(end - at), "size <= end - at", kPoolWriterFile, 2718);
        visit(at, header, size);
        at += size;
    }
}

bool PoolWriter::CollectBlocks() {
    BlockTrailer* origin = _pool.BlockOf(_pool.RootDocument());
    if (!origin) return false;
    BlockTrailer* block = origin;
    do {
        _blocks.push_back(_pool.BlockStart(block));
        block = block->_next;
    } while (block != origin);
    for (std::size_t i = 0; i < _blocks.size(); ++i) {
        uint8_t* start = _blocks[i];
        WalkBlock(start, [&](uint8_t* chunk, int16_t header, uint32_t size) {
            if (header == kHoleHeader) return;
            uint32_t extent =
                header < 0 ? size - 12 : static_cast<uint32_t>(_infoArray->RecordAt(header)->Size());
            _targets.push_back({static_cast<uint32_t>(i * _pool.BlockSize() + (chunk - start) + 2), extent, 0,
                                chunk, header, size, _extent == SaveExtent::WholePool});
        });
    }
    if (_extent == SaveExtent::ReachedFromDocument) KeepWhatTheDocumentReaches();
    PackKeptChunks();
    return true;
}

// The index of the object or raw block that holds the addressed byte, or
// kNoTarget; `offset` is the byte's linear offset.
std::size_t PoolWriter::TargetOf(uint32_t address, uint32_t* offset) const {
    if (!LinearOffsetOf(address, offset)) return kNoTarget;
    auto after = std::upper_bound(_targets.begin(), _targets.end(), *offset,
                                  [](uint32_t value, const Target& target) { return value < target.start; });
    if (after == _targets.begin() || *offset - (after - 1)->start >= (after - 1)->extent) return kNoTarget;
    return static_cast<std::size_t>(after - 1 - _targets.begin());
}

// For a document file, only what the root document reaches through pointers
// is written: objects left in the pool without a way to them (what a pending
// cut took out of the score and keeps for a paste) are no part of the document. A pointer that
// names nothing is left for the writing to refuse.
void PoolWriter::KeepWhatTheDocumentReaches() {
    std::vector<Target*> reached;
    const auto reach = [&](uint32_t address) {
        uint32_t offset;
        const std::size_t index = TargetOf(address, &offset);
        if (index == kNoTarget || _targets[index].kept) return;
        _targets[index].kept = true;
        reached.push_back(&_targets[index]);
    };
    reach(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(_pool.RootDocument())));
    while (!reached.empty()) {
        const Target* target = reached.back();
        reached.pop_back();
        if (target->header < 0) continue;
        const ClassRegistration& record = *_infoArray->RecordAt(target->header);
        const PointerFieldList* fields = record.PointerFields();
        for (int i = 0; fields && i < fields->Size(); ++i) {
            const int32_t at = fields->At(i);
            if (at < 0 || at > record.Size() - 4) continue;
            uint32_t pointer;
            std::memcpy(&pointer, target->chunk + 2 + at, sizeof pointer);
            if (pointer != 0) reach(pointer);
        }
    }
}

// Each kept chunk's place in the file: packed one after another as a reader
// lays them out, so that a chunk that does not fit before the end of an
// output block starts the next one (a chunk must end strictly before the
// block's usable end, which leaves room for the hole that closes it).
void PoolWriter::PackKeptChunks() {
    uint32_t outputBlock = 0;
    uint32_t used = 0;
    for (Target& target : _targets) {
        if (!target.kept) continue;
        if (used + target.size >= _usable && used > 0) {
            ++outputBlock;
            used = 0;
        }
        target.packed = outputBlock * _pool.BlockSize() + used + 2;
        used += target.size;
    }
}

// The class names in use, in the order they first occur in the file (so that
// the file does not depend on where the allocator placed the blocks).
void PoolWriter::CollectNames(ClassNameList* names) const {
    for (const Target& target : _targets)
        if (target.kept && target.header > 0) names->Add(_infoArray->RecordAt(target.header)->Name());
}

bool PoolWriter::LinearOffsetOf(uint32_t address, uint32_t* offset) const {
    for (std::size_t i = 0; i < _blocks.size(); ++i) {
        uint32_t start = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(_blocks[i]));
        if (address >= start && address - start < _usable) {
            *offset = static_cast<uint32_t>(i * _pool.BlockSize() + (address - start));
            return true;
        }
    }
    return false;
}

// Turns the pointers of an object's copy into linear offsets; false when one
// does not address a byte of an object or raw block of the pool.
bool PoolWriter::ToOffsets(uint8_t* copy, const ClassRegistration& record) const {
    const PointerFieldList* fields = record.PointerFields();
    for (int i = 0; fields && i < fields->Size(); ++i) {
        int32_t at = fields->At(i);
        Check(at >= 0 && at <= record.Size() - 4, "field inside object", kPoolWriterFile, 2754);
        uint32_t pointer;
        std::memcpy(&pointer, copy + at, sizeof pointer);
        if (pointer == 0) continue;
        uint32_t offset;
        const std::size_t index = TargetOf(pointer, &offset);
        if (index == kNoTarget || !_targets[index].kept) return false;
        const uint32_t packed = _targets[index].packed + (offset - _targets[index].start);
        std::memcpy(copy + at, &packed, sizeof packed);
    }
    return true;
}

// The bytes of a class's records that hold virtual-table words: those that
// the class's restoring of its virtual tables writes, found by letting it
// write into a record of zero bytes and into one of 0xFF bytes.
const std::vector<uint8_t>& PoolWriter::VirtualTableMask(int16_t classId) {
    auto found = _virtualTableMasks.find(classId);
    if (found != _virtualTableMasks.end()) return found->second;
    const ClassRegistration& record = *_infoArray->RecordAt(classId);
    const std::size_t size = static_cast<std::size_t>(record.Size());
    std::vector<uint8_t> zeros(size, 0x00), ones(size, 0xFF), mask(size, 0);
    if (Administrator* creator = record.Creator()) {
        creator->RestoreVirtualTables(zeros.data());
        creator->RestoreVirtualTables(ones.data());
    }
    for (std::size_t i = 0; i < size; ++i)
        mask[i] = zeros[i] != 0x00 || ones[i] != 0xFF;
    return _virtualTableMasks.emplace(classId, std::move(mask)).first->second;
}

// A document carries no address of the writing process: its virtual-table
// words (code addresses, which change with every build and disclose the
// program's memory layout) are written as zero. The reader restores them.
void PoolWriter::ClearVirtualTableWords(uint8_t* copy, int16_t classId) {
    const std::vector<uint8_t>& mask = VirtualTableMask(classId);
    for (std::size_t i = 0; i < mask.size(); ++i)
        if (mask[i]) copy[i] = 0;
}

bool PoolWriter::WriteChunks() {
    uint32_t position = 0; // bytes of the image written so far
    for (const Target& target : _targets) {
        if (!target.kept) continue;
        // The rest of an output block that the chunk starts after is zeros:
        // its closing hole and its trailer.
        const uint32_t place = target.packed - 2;
        _file.WriteZeros(place - position);
        _copy.assign(target.chunk + 2, target.chunk + target.size);
        if (target.header < 0) {
            std::fill(_copy.end() - 10, _copy.end(), 0); // a raw chunk ends in 10 zero bytes
        } else if (!ToOffsets(_copy.data(), *_infoArray->RecordAt(target.header))) {
            return false;
        } else {
            ClearVirtualTableWords(_copy.data(), target.header);
            if (Administrator* creator = _infoArray->RecordAt(target.header)->Creator())
                creator->ClearRunTimeFields(_copy.data());
        }
        _file.WriteRecord(_copy.data(), target.size - 2, target.header);
        position = place + target.size;
    }
    return true;
}

SaveResult PoolWriter::Write() {
    Check(_infoArray != nullptr, "_infoArray", kPoolWriterFile, 2637);
    if (!_pool.RootDocument()) return SaveResult::NoDocument;
    if (!CollectBlocks()) return SaveResult::DamagedPool;
    ClassNameList names;
    CollectNames(&names);
    _file.WriteHeader(ObjectFile::kNativeMagic);
    _file.WriteNames(names);
    if (!WriteChunks()) return SaveResult::DamagedPool;
    if (!_file.Commit()) return SaveResult::WriteFailed;
    if (_file.WritesToDisk()) _pool.SetModified(false);
    return SaveResult::Saved;
}
