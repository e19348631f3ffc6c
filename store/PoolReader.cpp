#include "store/PoolReader.h"

#include "platform/AssertFailed.h"
#include "store/Administrator.h"
#include "store/ClassRegistration.h"
#include "store/ClassTable.h"
#include "store/InterchangeLayout.h"
#include "store/NewMemoryPool.h"
#include "store/ObjectFile.h"
#include "store/PointerFieldList.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int16_t kDocumentClass = 1;

uint32_t ReadLong(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void WriteLong(uint8_t* at, uint32_t value) {
    std::memcpy(at, &value, sizeof value);
}

bool MagicIs(const char (&magic)[ObjectFile::kMagicBytes], const char* expected) {
    return std::memchr(magic, 0, sizeof magic) && std::strcmp(magic, expected) == 0;
}

ClassRegistration& RecordOfInPoolReader(int16_t classId) {
    return *_infoArray->RecordAt(classId);
}

// Every pointer field of the class lies inside its objects.
bool FieldsInside(const ClassRegistration& record) {
    const PointerFieldList* fields = record.PointerFields();
    for (int i = 0; fields && i < fields->Size(); ++i)
        if (fields->At(i) < 0 || fields->At(i) > record.Size() - 4) return false;
    return true;
}

// While it lives, a class without a byte-order swap marks the flag instead of ending the process.
class MissingSwapScope {
public:
    explicit MissingSwapScope(bool* flag) : _previous(Administrator::_missingSwap) {
        Administrator::_missingSwap = flag;
    }
    ~MissingSwapScope() { Administrator::_missingSwap = _previous; }

private:
    bool* _previous;
};

} // namespace

PoolReader::PoolReader(NewMemoryPool& pool, ObjectFile& file) : _pool(pool), _file(file) {}

LoadResult PoolReader::Read() {
    try {
        return ReadChecked();
    } catch (const std::bad_alloc&) {
        // A file too large for the memory left: refused like a block that cannot be had.
        return Fail(LoadResult::LoadFailed);
    }
}

LoadResult PoolReader::ReadChecked() {
    Check(_infoArray != nullptr, "_infoArray", "NewMemoryPool", 2549);
    Check(_pool.IsEmpty(), "IsEmpty()", "NewMemoryPool", 2531);
    _pool.SetFileUnreadable(false);
    _pool.SetUnknownClass(false);
    _pool.SetLoadFailed(false);

    char magic[ObjectFile::kMagicBytes];
    if (!_file.IsOpen() || !_file.ReadHeader(magic)) return Fail(LoadResult::FileUnreadable);
    if (MagicIs(magic, ObjectFile::kInterchangeMagic))
        _interchange = true;
    else if (!MagicIs(magic, ObjectFile::kNativeMagic))
        return Fail(LoadResult::FileUnreadable);

    switch (_file.ReadNames()) {
    case ObjectFile::NamesResult::Read:
        break;
    case ObjectFile::NamesResult::Unreadable:
        return Fail(LoadResult::FileUnreadable);
    case ObjectFile::NamesResult::UnknownClass:
        return Fail(LoadResult::UnknownClass);
    }
    _recordArea = _file.Position();
    if (!ReadLayout()) return Fail(LoadResult::FileUnreadable);
    LoadResult placed = PlaceRecords();
    if (placed != LoadResult::Loaded) return Fail(placed);
    if (!_interchange) IndexFileOffsets();
    if (!(_interchange ? ConvertInterchange() : RelocateNative())) return Fail(LoadResult::FileUnreadable);
    FinishObjects();
    return LoadResult::Loaded;
}

LoadResult PoolReader::Fail(LoadResult result) {
    _pool.ResetToEmpty();
    _pool.SetFileUnreadable(result == LoadResult::FileUnreadable);
    _pool.SetUnknownClass(result == LoadResult::UnknownClass);
    _pool.SetLoadFailed(result == LoadResult::LoadFailed);
    return result;
}

// A chunk must end strictly before the block's usable end, which leaves room
// for the hole that closes the block. This holds for both variants, so that a
// pool read from an interchange file can be written and read again in blocks
// of the same size.
bool PoolReader::Fits(const Record& record, uint32_t used) const {
    return used + record.chunk < _pool.BlockSize() - kTrailerSize;
}

// Reads the framing of every record and decides where each one goes: records
// are packed one after another, gaps take no room, and a record that does not
// fit in the current block starts the next one.
bool PoolReader::ReadLayout() {
    // Room for the records of a file of small objects, so that the list seldom grows.
    constexpr std::size_t kBytesPerRecordEstimate = 24;
    _records.reserve(_file.Remaining() / kBytesPerRecordEstimate);
    uint32_t block = 0;
    uint32_t used = 0;
    int documents = 0;
    for (;;) {
        ObjectFile::RecordHeader header;
        if (!_file.ReadRecordHeader(&header)) return false;
        if (header.kind == ObjectFile::RecordKind::End) break;
        if (header.kind == ObjectFile::RecordKind::Gap) continue;

        Record record{};
        record.fileOffset = static_cast<uint32_t>(_file.Position() - 2 - _recordArea);
        record.dataPosition = _file.Position();
        record.header = header.value;
        record.dataLength = header.length;
        if (header.kind == ObjectFile::RecordKind::Object) {
            record.chunk = header.length + 2;
            record.extent = static_cast<uint32_t>(RecordOfInPoolReader(header.value).Size());
            if (header.value == kDocumentClass && documents++ == 0) _root = _records.size();
        } else {
            record.chunk = static_cast<uint32_t>(12 - header.value);
            record.extent = header.length;
        }
        if (!Fits(record, used)) {
            if (used == 0) return false; // bigger than a whole block
            _blockUse.push_back(used);
            ++block;
            used = 0;
            if (!Fits(record, used)) return false;
        }
        record.block = block;
        record.place = used;
        used += record.chunk;

        if (header.length > _file.Remaining()) return false;
        _file.Seek(_file.Position() + header.length);
        if (header.kind == ObjectFile::RecordKind::Raw && !_interchange) {
            // The last 10 bytes of a raw chunk are zero and are written as such.
            uint8_t tail[10];
            if (!_file.ReadBytes(tail, sizeof tail)) return false;
            if (std::any_of(tail, tail + sizeof tail, [](uint8_t byte) { return byte != 0; })) return false;
        }
        _records.push_back(record);
    }
    _blockUse.push_back(used);
    // A document file holds exactly one document.
    return documents == 1;
}

// Takes the blocks the records need and copies the records into them. The
// blocks are filled in the order of the pool's ring, the order the pool made
// them, so that the pool's linear order is the file's whatever addresses the
// allocator hands out.
LoadResult PoolReader::PlaceRecords() {
    for (std::size_t i = 1; i < _blockUse.size(); ++i)
        if (!_pool.TryAddBlock()) return LoadResult::LoadFailed;
    std::vector<BlockTrailer*> blocks;
    BlockTrailer* block = _pool.FirstBlock();
    do {
        blocks.push_back(block);
        _placedBlockStarts.push_back(_pool.BlockStart(block));
        std::memset(_pool.BlockStart(block), 0, _pool.BlockSize() - kTrailerSize);
        block = block->_next;
    } while (block != _pool.FirstBlock());

    for (Record& record : _records) {
        uint8_t* chunk = _pool.BlockStart(blocks[record.block]) + record.place;
        std::memcpy(chunk, &record.header, sizeof record.header);
        _file.Seek(record.dataPosition);
        _file.ReadBytes(chunk + 2, record.dataLength);
        record.object = chunk + 2;
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
        _pool.SetBlockFill(blocks[i], _blockUse[i]);
    _pool.SetIterationEnd();
    _pool.SetRootDocument(_records[_root].object);
    return LoadResult::Loaded;
}

// The record area cut into stretches of equal length, each with the first
// record whose file offset is not below its start: the search for the record
// of a pointer looks only among the few records of the pointer's stretch.
void PoolReader::IndexFileOffsets() {
    const uint32_t end = _records.empty() ? 0 : _records.back().fileOffset;
    _firstRecordOfStretch.assign((end >> kOffsetStretchShift) + 2, static_cast<uint32_t>(_records.size()));
    uint32_t stretch = 0;
    for (uint32_t i = 0; i < _records.size(); ++i)
        while (stretch < _firstRecordOfStretch.size() &&
               (stretch << kOffsetStretchShift) <= _records[i].fileOffset)
            _firstRecordOfStretch[stretch++] = i;
}

// Inline: relocation asks it for every pointer of the file.
inline const PoolReader::Record* PoolReader::RecordAtFileOffset(uint32_t offset) const {
    // The record holding the offset is the last one that starts at or before
    // it: at or after the first record of the offset's stretch, or the one
    // before that, and before the first record of the next stretch.
    // A stretch holds a record or two: they are stepped over one by one.
    const std::size_t stretch = offset >> kOffsetStretchShift;
    const std::size_t count = _records.size();
    // Past the last stretch only the last record can hold the offset.
    std::size_t at = count > 0 ? count - 1 : 0;
    std::size_t end = count;
    if (stretch + 1 < _firstRecordOfStretch.size()) {
        const uint32_t first = _firstRecordOfStretch[stretch];
        at = first > 0 ? first - 1 : 0;
        end = std::min<std::size_t>(_firstRecordOfStretch[stretch + 1] + 1, count);
    }
    const Record* records = _records.data();
    if (at >= end || records[at].fileOffset > offset) return nullptr;
    while (at + 1 < end && records[at + 1].fileOffset <= offset)
        ++at;
    const Record& record = records[at];
    uint32_t into = offset - record.fileOffset;
    return into >= 2 && into - 2 < record.extent ? &record : nullptr;
}

const PoolReader::Record* PoolReader::RecordHolding(const uint8_t* address) const {
    // The records lie in their blocks' filling order, each block's by place:
    // ordered by (block, place), whatever the blocks' addresses.
    const uint32_t blockSize = _pool.BlockSize();
    for (uint32_t block = 0; block < _placedBlockStarts.size(); ++block) {
        const uint8_t* start = _placedBlockStarts[block];
        if (address < start || address >= start + blockSize) continue;
        const uint32_t linear = block * blockSize + static_cast<uint32_t>(address - start);
        const auto objectLinear = [blockSize](const Record& record) {
            return record.block * blockSize + record.place + 2;
        };
        auto after = std::upper_bound(
            _records.begin(), _records.end(), linear,
            [&](uint32_t value, const Record& record) { return value < objectLinear(record); });
        if (after == _records.begin()) return nullptr;
        const Record& record = *(after - 1);
        return linear - objectLinear(record) < record.extent ? &record : nullptr;
    }
    return nullptr;
}

// A native pointer is the offset of the byte it addresses in the record area
// of the file; it becomes the address of that byte in the record's new place.
bool PoolReader::RelocateNative() {
    // Whether a class's fields lie inside its objects, found once per class id.
    enum : uint8_t { kFieldsUnknown, kFieldsInside, kFieldsOutside };
    std::vector<uint8_t> fieldsOfClass(static_cast<std::size_t>(_infoArray->Capacity()), kFieldsUnknown);
    for (const Record& record : _records) {
        if (record.header < 0) continue;
        const ClassRegistration& registration = RecordOfInPoolReader(record.header);
        uint8_t& fieldsInside = fieldsOfClass[static_cast<std::size_t>(record.header)];
        if (fieldsInside == kFieldsUnknown)
            fieldsInside = FieldsInside(registration) ? kFieldsInside : kFieldsOutside;
        if (fieldsInside == kFieldsOutside) return false;
        const PointerFieldList* fields = registration.PointerFields();
        for (int i = 0; fields && i < fields->Size(); ++i) {
            uint8_t* field = record.object + fields->At(i);
            uint32_t offset = ReadLong(field);
            if (offset == 0) continue;
            const Record* target = RecordAtFileOffset(offset);
            if (!target) return false;
            WriteLong(field, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(
                                 target->object + (offset - target->fileOffset - 2))));
        }
    }
    return true;
}

// Interchange objects are numbered in the pool's linear order; each one gets
// its memory layout, its byte order and its pointers as addresses.
bool PoolReader::ConvertInterchange() {
    _pool.MarkObjects();
    bool converted = true;
    for (const Record& record : _records) {
        if (record.header > 0 && !ConvertInterchangeObject(record)) {
            converted = false;
            break;
        }
    }
    _pool.ReleaseBlockArray();
    return converted;
}

bool PoolReader::ConvertInterchangeObject(const Record& record) {
    ClassRegistration& registration = RecordOfInPoolReader(record.header);
    uint32_t size = static_cast<uint32_t>(registration.Size());
    if (size < InterchangeLayout::BytesMoved(record.header) || !FieldsInside(registration)) return false;
    InterchangeLayout::ToNativeLayout(record.header, record.object, size);
    bool missingSwap = false;
    {
        MissingSwapScope scope(&missingSwap);
        registration.Creator()->SwapBytes(record.object);
    }
    if (missingSwap) return false;
    const PointerFieldList* fields = registration.PointerFields();
    for (int i = 0; fields && i < fields->Size(); ++i) {
        uint8_t* field = record.object + fields->At(i);
        uint32_t value = ReadLong(field);
        if (value == 0) continue;
        if (!DecodeInterchangePointer(record.header, fields->At(i), &value)) return false;
        WriteLong(field, value);
    }
    return true;
}

// An interchange pointer names an object by number and a distance from its
// start in 16-bit words, counted without the virtual-table word; a pointer
// that names the start of a special object (one without that word in memory,
// or a raw block) and is not marked lands on the object's start.
bool PoolReader::DecodeInterchangePointer(int16_t holdingClass, int32_t field, uint32_t* value) const {
    uint32_t number = *value >> 8;
    if (!_pool.HasNumber(number)) return false;
    const auto* named = static_cast<const uint8_t*>(_pool.AddressOfLinear(_pool.NumberToOffset(number)));
    if (!named) return false;
    int16_t namedClass;
    std::memcpy(&namedClass, named, sizeof namedClass);
    InterchangeLayout::Correction correction =
        InterchangeLayout::CorrectionFor(holdingClass, field, namedClass);
    uint32_t corrected = *value + static_cast<uint32_t>(correction.delta);
    number = corrected >> 8;
    if (!_pool.HasNumber(number)) return false;
    uint32_t linear = _pool.NumberToOffset(number) + 2 * (corrected & 0xFF);
    linear += linear % 10 == 0 && _pool.IsSpecial(linear) && !correction.marked ? 2 : 6;
    const auto* address = static_cast<const uint8_t*>(_pool.AddressOfLinear(linear));
    if (!address || !RecordHolding(address)) return false;
    *value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
    return true;
}

void PoolReader::FinishObjects() {
    for (const Record& record : _records) {
        if (record.header < 0) continue;
        Administrator* creator = RecordOfInPoolReader(record.header).Creator();
        creator->RestoreVirtualTables(record.object);
        creator->AfterLoad(record.object);
    }
}
