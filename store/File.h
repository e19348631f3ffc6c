#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The bytes of a document file and a position in them. A file opened for
// reading is read whole into memory, and every read is bounded by what is
// left: a read that would pass the end fails and consumes nothing. A file
// opened for writing gathers its bytes in memory; Commit puts them on disk
// whole (a temporary file renamed over the target) or not at all. Words
// outside object data are big-endian.
class File {
public:
    enum Mode { kRead = 0, kWrite = 1 };
    // A stored string takes at most this many bytes, its NUL included.
    static constexpr std::size_t kMaxStringBytes = 40;

    // kRead reads the named file now (IsOpen tells whether it could); kWrite
    // opens nothing until Commit.
    File(const char* name, int mode);
    // Reading bytes that are already in memory.
    explicit File(std::vector<uint8_t> content);
    // Writing into memory only: Bytes is the result and Commit has nothing to do.
    File();

    const std::string& Name() const { return _name; }
    bool IsOpen() const { return _open; }
    // Whether Commit writes to a named file on disk.
    bool WritesToDisk() const { return _writesToDisk; }

    std::size_t Size() const { return _bytes.size(); }
    std::size_t Position() const { return _position; }
    std::size_t Remaining() const { return _bytes.size() - _position; }
    bool AtEnd() const { return _position >= _bytes.size(); }
    bool Seek(std::size_t position);
    bool ReadBytes(void* into, std::size_t count);
    bool ReadWord(int16_t* word);
    // The bytes up to and including a NUL, at most 40 of them (so at most 39
    // characters); false when no NUL lies among the next 40 bytes.
    bool ReadString(std::string* text);

    void WriteBytes(const void* from, std::size_t count);
    void WriteZeros(std::size_t count);
    void WriteWord(int16_t word);
    // The characters, then a NUL.
    void WriteString(const char* text);
    const std::vector<uint8_t>& Bytes() const { return _bytes; }
    // Puts the written bytes into the named file, replacing it whole, and
    // answers whether that worked; true at once for a file in memory.
    bool Commit();

private:
    std::string _name;
    bool _open = false;
    bool _writesToDisk = false;
    std::vector<uint8_t> _bytes;
    std::size_t _position = 0;
};
