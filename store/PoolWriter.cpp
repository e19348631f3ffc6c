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

constexpr const char* kFile = "NewMemoryPool";

int16_t WordAt(const uint8_t* at) {
    int16_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

} // namespace

PoolWriter::PoolWriter(NewMemoryPool& pool, ObjectFile& file)
    : _pool(pool), _file(file), _usable(pool.BlockSize() - kTrailerSize) {}

// Calls visit(chunk, header, chunk size) for every chunk of a block's chunk area, in address order.
template <class Visit> void PoolWriter::WalkBlock(uint8_t* start, Visit visit) const {
    uint8_t* end = start + _usable;
    for (uint8_t* at = start; at < end;) {
        int16_t header = WordAt(at);
        uint32_t size;
        if (header == kHoleHeader) {
            std::memcpy(&size, at + 6, sizeof size);
            Check(size % 10 == 0 && size >= 10, "!(objDim%10)", kFile, 2690);
        } else if (header < 0) {
            size = static_cast<uint32_t>(12 - header);
            Check(size % 10 == 0, "!((objDim+2)%10)", kFile, 2680);
        } else if (header > 0 && header != kEndOfBlockMarker) {
            ClassRegistration* record = _infoArray->RecordAt(header);
            Check(record != nullptr && record->IsBuilt(), "mi", kFile, 2753);
            size = ObjectChunkSize(static_cast<uint32_t>(record->Size()));
            Check(size % 10 == 0, "!((objDim+2)%10)", kFile, 2680);
        } else {
            AssertFailed("0", kFile, 2717);
        }
        Check(size <= static_cast<uint32_t>(end - at), "size <= end - at", kFile, 2718);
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
            _targets.push_back({static_cast<uint32_t>(i * _pool.BlockSize() + (chunk - start) + 2), extent});
        });
    }
    return true;
}

// The class names in use, in the order they first occur in the file (so that
// the file does not depend on where the allocator placed the blocks).
void PoolWriter::CollectNames(ClassNameList* names) const {
    for (uint8_t* start : _blocks)
        WalkBlock(start, [&](uint8_t*, int16_t header, uint32_t) {
            if (header > 0 && header != kHoleHeader) names->Add(_infoArray->RecordAt(header)->Name());
        });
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
        Check(at >= 0 && at <= record.Size() - 4, "field inside object", kFile, 2754);
        uint32_t pointer;
        std::memcpy(&pointer, copy + at, sizeof pointer);
        if (pointer == 0) continue;
        uint32_t offset;
        if (!LinearOffsetOf(pointer, &offset)) return false;
        auto after =
            std::upper_bound(_targets.begin(), _targets.end(), offset,
                             [](uint32_t value, const Target& target) { return value < target.start; });
        if (after == _targets.begin() || offset - (after - 1)->start >= (after - 1)->extent) return false;
        std::memcpy(copy + at, &offset, sizeof offset);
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

bool PoolWriter::WriteBlock(uint8_t* start, bool last) {
    bool written = true;
    WalkBlock(start, [&](uint8_t* chunk, int16_t header, uint32_t size) {
        if (!written) return;
        if (header == kHoleHeader) {
            // The hole that ends the last block is not written.
            if (!(last && chunk + size == start + _usable)) _file.WriteRecord(nullptr, size, 0);
            return;
        }
        _copy.assign(chunk + 2, chunk + size);
        if (header < 0) {
            std::fill(_copy.end() - 10, _copy.end(), 0); // a raw chunk ends in 10 zero bytes
        } else if (!ToOffsets(_copy.data(), *_infoArray->RecordAt(header))) {
            written = false;
            return;
        } else {
            ClearVirtualTableWords(_copy.data(), header);
            if (Administrator* creator = _infoArray->RecordAt(header)->Creator())
                creator->ClearRunTimeFields(_copy.data());
        }
        _file.WriteRecord(_copy.data(), size - 2, header);
    });
    if (written && !last) _file.WriteZeros(kTrailerSize);
    return written;
}

SaveResult PoolWriter::Write() {
    Check(_infoArray != nullptr, "_infoArray", kFile, 2637);
    if (!_pool.RootDocument()) return SaveResult::NoDocument;
    if (!CollectBlocks()) return SaveResult::DamagedPool;
    ClassNameList names;
    CollectNames(&names);
    _file.WriteHeader(ObjectFile::kNativeMagic);
    _file.WriteNames(names);
    for (std::size_t i = 0; i < _blocks.size(); ++i)
        if (!WriteBlock(_blocks[i], i + 1 == _blocks.size())) return SaveResult::DamagedPool;
    if (!_file.Commit()) return SaveResult::WriteFailed;
    if (_file.WritesToDisk()) _pool.SetModified(false);
    return SaveResult::Saved;
}
