#include "store/File.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool ReadWholeFile(const char* name, std::vector<uint8_t>* bytes) {
    std::FILE* stream = std::fopen(name, "rb");
    if (!stream) return false;
    uint8_t buffer[65536];
    bool ok = true;
    try {
        // A regular file is read at once into bytes of its size; what it may
        // have grown by since, or a stream of unknown size, in pieces after.
        struct stat status;
        if (::fstat(::fileno(stream), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
            bytes->resize(static_cast<std::size_t>(status.st_size));
            const std::size_t got = std::fread(bytes->data(), 1, bytes->size(), stream);
            if (got < bytes->size()) {
                bytes->resize(got);
                ok = !std::ferror(stream);
                std::fclose(stream);
                return ok;
            }
        }
        for (;;) {
            std::size_t got = std::fread(buffer, 1, sizeof buffer, stream);
            bytes->insert(bytes->end(), buffer, buffer + got);
            if (got < sizeof buffer) {
                ok = !std::ferror(stream);
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        ok = false; // larger than the memory left: cannot be read
    }
    std::fclose(stream);
    return ok;
}

bool WriteAll(int descriptor, const std::vector<uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// Whether the named file exists and is marked read-only: no write permission
// for anyone, or none for this process. Renaming a new file over it would go
// around the mark, so such a file is not replaced.
bool IsReadOnlyTarget(const std::string& name) {
    struct stat existing;
    if (::stat(name.c_str(), &existing) != 0) return false; // a new file
    constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    return (existing.st_mode & kAnyWrite) == 0 || ::access(name.c_str(), W_OK) != 0;
}

// The permissions the committed file gets: those of the file it replaces, or
// what a newly created file would get.
mode_t TargetMode(const std::string& name) {
    struct stat existing;
    if (::stat(name.c_str(), &existing) == 0) return existing.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

File::File(const char* name, int mode) : _name(name ? name : "") {
    if (mode == kRead) {
        _open = name && ReadWholeFile(name, &_bytes);
        if (!_open) _bytes.clear();
    } else {
        _open = true;
        _writesToDisk = true;
    }
}

File::File(std::vector<uint8_t> content) : _open(true), _bytes(std::move(content)) {}

File::File() : _open(true) {}

bool File::Seek(std::size_t position) {
    if (position > _bytes.size()) return false;
    _position = position;
    return true;
}

bool File::ReadBytes(void* into, std::size_t count) {
    if (count > Remaining()) return false;
    if (count) std::memcpy(into, _bytes.data() + _position, count);
    _position += count;
    return true;
}

bool File::ReadWord(int16_t* word) {
    uint8_t bytes[2];
    if (!ReadBytes(bytes, 2)) return false;
    *word = static_cast<int16_t>((bytes[0] << 8) | bytes[1]);
    return true;
}

bool File::ReadString(std::string* text) {
    std::size_t limit = std::min(Remaining(), kMaxStringBytes);
    const uint8_t* start = _bytes.data() + _position;
    const void* nul = std::memchr(start, 0, limit);
    if (!nul) return false;
    std::size_t length = static_cast<std::size_t>(static_cast<const uint8_t*>(nul) - start);
    text->assign(reinterpret_cast<const char*>(start), length);
    _position += length + 1;
    return true;
}

void File::WriteBytes(const void* from, std::size_t count) {
    const auto* bytes = static_cast<const uint8_t*>(from);
    _bytes.insert(_bytes.end(), bytes, bytes + count);
}

void File::WriteZeros(std::size_t count) {
    _bytes.insert(_bytes.end(), count, 0);
}

void File::WriteWord(int16_t word) {
    uint8_t bytes[2] = {static_cast<uint8_t>(static_cast<uint16_t>(word) >> 8), static_cast<uint8_t>(word)};
    WriteBytes(bytes, 2);
}

void File::WriteString(const char* text) {
    WriteBytes(text, std::strlen(text) + 1);
}

bool File::Commit() {
    if (!_writesToDisk) return true;
    if (IsReadOnlyTarget(_name)) return false;
    // Write beside the target and rename over it, so that a failure at any
    // point leaves the old file whole.
    std::string temporary = _name + ".XXXXXX";
    int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) return false;
    bool ok = ::fchmod(descriptor, TargetMode(_name)) == 0 && WriteAll(descriptor, _bytes) &&
              ::fsync(descriptor) == 0;
    ok = ::close(descriptor) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), _name.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}
