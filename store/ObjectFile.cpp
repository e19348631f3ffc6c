/*
 * Writes and reads a document file in order: header, class names, records. The names must be
 * handled before the records of objects, because that step makes the maps that translate class ids
 * between program and file. When reading, the caller takes a record header here and then consumes
 * the data bytes that follow it before asking for the next one.
 */
#include "store/ObjectFile.h"

#include "platform/AssertFailed.h"
#include "store/ClassNameList.h"
#include "store/ClassRegistration.h"
#include "store/ClassTable.h"
#include "store/PoolLayout.h"

#include <cstring>
#include <string>

void ObjectFile::WriteHeader(const char* magic) {
    WriteWord(-1);
    // Zero-filled and copied one byte short, so even a magic of 20 or more characters ends in a
    // NUL.
    char padded[kMagicBytes] = {};
    std::strncpy(padded, magic, kMagicBytes - 1);
    WriteBytes(padded, kMagicBytes);
}

bool ObjectFile::ReadHeader(char magic[kMagicBytes]) {
    int16_t first;
    if (!ReadWord(&first) || first != -1) return false;
    return ReadBytes(magic, kMagicBytes);
}

void ObjectFile::WriteNames(const ClassNameList& names) {
    WriteWord(names.Count());
    // Indexed directly by class id, so a capacity of 150 needs 151 entries, with entry 0 unused.
    _writeMap.assign(_infoArray ? _infoArray->Capacity() + 1 : 1, 0);
    for (int i = 0; i < names.Count(); ++i) {
        const char* name = names.NameAt(i);
        Check(std::strlen(name) < kMaxStringBytes, "strlen(name) < 40", "ObjectFile", 40);
        WriteString(name);
        int16_t id = _infoArray ? _infoArray->IndexOf(name) : 0;
        if (id > 0 && id < static_cast<int>(_writeMap.size())) _writeMap[id] = static_cast<int16_t>(i + 1);
    }
}

ObjectFile::NamesResult ObjectFile::ReadNames() {
    _readMap.clear();
    int16_t word;
    if (!ReadWord(&word)) return NamesResult::Unreadable;
    // The cast keeps a stored count of 40000 from turning negative.
    int count = static_cast<uint16_t>(word);
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!ReadString(&name)) return NamesResult::Unreadable;
        int16_t id = _infoArray ? _infoArray->IndexOf(name.c_str()) : 0;
        ClassRegistration* record = id > 0 ? _infoArray->RecordAt(id) : nullptr;
        if (!record || !record->IsBuilt()) return NamesResult::UnknownClass;
        _readMap.push_back(id);
    }
    return NamesResult::Read;
}

void ObjectFile::WriteRecord(const void* data, uint32_t length, int16_t classId) {
    if (classId == 0) {
        WriteZeros(length);
        return;
    }
    if (classId > 0) {
        int16_t fileId = classId < static_cast<int>(_writeMap.size()) ? _writeMap[classId] : 0;
        Check(fileId != 0, "d != _mapSize", "ObjectFile", 87);
        WriteWord(fileId);
    } else {
        WriteWord(classId);
    }
    WriteBytes(data, length);
}

bool ObjectFile::ReadRecordHeader(RecordHeader* header) {
    *header = {RecordKind::End, 0, 0};
    if (AtEnd()) return true;
    int16_t word;
    if (!ReadWord(&word)) return false;
    if (word > 0) {
        if (word > NameCount()) return false;
        int16_t id = _readMap[word - 1];
        *header = {RecordKind::Object, id, ObjectChunkSize(_infoArray->RecordAt(id)->Size()) - 2};
        return true;
    }
    // A word of -48 gives a chunk of 60 and passes with 48 data bytes; -50 gives 62 and is
    // refused.
    if (word < 0) {
        // A raw chunk is a whole number of 10-byte slots, at least two.
        int32_t chunk = 12 - word;
        if (chunk < 20 || chunk % 10 != 0) return false;
        *header = {RecordKind::Raw, word, static_cast<uint32_t>(-word)};
        return true;
    }
    // The zero word already read counts: three zero words before a 5 make a gap of 6.
    uint32_t length = 2;
    for (;;) {
        if (AtEnd()) return true; // zeros up to the end: the end of the records
        if (!ReadWord(&word)) return false;
        if (word != 0) break;
        length += 2;
    }
    // Steps back so that the next call reads this nonzero word as its header.
    Seek(Position() - 2);
    *header = {RecordKind::Gap, 0, length};
    return true;
}
