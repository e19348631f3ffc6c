#pragma once

#include "store/File.h"

#include <cstdint>
#include <vector>

class ClassNameList;

// A document file as the image of a memory pool: the header (the word -1 and a
// 20-byte magic), the table of class names, then the records of the pool's
// chunks. File class id k is the k-th name of the table; the maps made while
// writing or reading the names turn the program's class ids into the file's
// and back.
class ObjectFile : public File {
public:
    using File::File;

    static constexpr std::size_t kMagicBytes = 20;
    static constexpr const char* kNativeMagic = "ZUNA_WIN_1.0";
    static constexpr const char* kInterchangeMagic = "ZUNA_ICC_1.0";

    // The word -1, then the magic padded with NULs to 20 bytes.
    void WriteHeader(const char* magic);
    // True when the file starts with the word -1 and holds the 20 magic bytes,
    // which are then in the buffer.
    bool ReadHeader(char magic[kMagicBytes]);

    // Writes the count and the names, and makes the write map: the program's
    // class id of each name to its file class id.
    void WriteNames(const ClassNameList& names);
    enum class NamesResult { Read, Unreadable, UnknownClass };
    // Reads the count and the names at the current position and makes the read
    // map. A name that is too long or cut off makes the table unreadable; a name
    // the program has not registered, or registered without building its class,
    // is an unknown class.
    NamesResult ReadNames();
    int NameCount() const { return static_cast<int>(_readMap.size()); }

    // Writes one record: a negative id is a raw block's header, a positive one
    // the program's class id of an object, and 0 writes length zero bytes.
    void WriteRecord(const void* data, uint32_t length, int16_t classId);

    enum class RecordKind { End, Object, Raw, Gap };
    struct RecordHeader {
        RecordKind kind;
        int16_t value;   // the program's class id of an object, or a raw block's header
        uint32_t length; // the data bytes that follow an object or raw header; a gap's length
    };
    // Reads the next record header. The end of the file, or a run of zero words
    // that reaches it, is the end. False for a header that no writer makes: a
    // file class id beyond the name table, a raw header that gives no whole
    // chunk, or half a word.
    bool ReadRecordHeader(RecordHeader* header);

private:
    std::vector<int16_t> _writeMap; // by program class id: the file class id, 0 when absent
    std::vector<int16_t> _readMap;  // by file class id - 1: the program's class id
};
