#pragma once

#include "platform/registry/RegistryKey.h"

#include <string>
#include <vector>

// The most recently used document paths, newest first, as the shell's file menu
// shows them. They are kept in the key "Recent File List" below the program's
// key as the string values "File1" .. "FileN". Reading skips entries that are
// missing, empty, of another type or longer than a path can be.
class RecentFileList {
public:
    static constexpr int kDefaultSize = 4;
    static constexpr std::size_t kMaxPathLength = 4096;

    explicit RecentFileList(int size = kDefaultSize);

    // Replaces the entries with those stored; false when the key is missing.
    bool Load();
    // Writes the entries and removes stored entries beyond them.
    bool Save() const;

    // Puts the path first, dropping an equal entry and the oldest beyond the size.
    void Add(const std::string& path);
    void Remove(int index);

    int Size() const { return _size; }
    int Count() const { return static_cast<int>(_paths.size()); }
    // The entry at index 0 .. Count() - 1 (0 is the newest); empty outside.
    std::string Path(int index) const;

    static RegistryKey OpenKey(bool create);
    static std::string ValueName(int index);

private:
    int _size;
    std::vector<std::string> _paths;
};
