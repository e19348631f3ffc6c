/*
 * Keeps a list of paths, newest first, and stores it in the registry as File1, File2 and so on.
 * Load and Save move the whole list; Add and Remove change memory alone until Save is called.
 */
#include "platform/registry/RecentFileList.h"

#include <algorithm>

// A size below 1 becomes 1, so Add has room for the path it inserts.
RecentFileList::RecentFileList(int size) : _size(std::max(size, 1)) {}

RegistryKey RecentFileList::OpenKey(bool create) {
    RegistryKey application = RegistryKey::ApplicationKey(create);
    return create ? application.Create("Recent File List") : application.Open("Recent File List");
}

std::string RecentFileList::ValueName(int index) {
    return "File" + std::to_string(index + 1);
}

bool RecentFileList::Load() {
    _paths.clear();
    RegistryKey key = OpenKey(false);
    if (!key.IsValid()) return false;
    for (int i = 0; i < _size; ++i) {
        std::optional<std::string> path = key.QueryBytes(ValueName(i), RegistryType::String);
        // Unusable entries are skipped and later ones move up: with File2 empty, File3 becomes
        // index 1.
        if (path && !path->empty() && path->size() <= kMaxPathLength && path->find('\0') == std::string::npos)
            _paths.push_back(*path);
    }
    return true;
}

bool RecentFileList::Save() const {
    RegistryKey key = OpenKey(true);
    if (!key.IsValid()) return false;
    bool ok = true;
    // Values past the end are removed, so a shortened list leaves no old paths behind; a failure
    // does not stop the rest.
    for (int i = 0; i < _size; ++i)
        ok = (i < Count() ? key.WriteString(ValueName(i), _paths[i]) : key.RemoveValue(ValueName(i))) && ok;
    return ok;
}

void RecentFileList::Add(const std::string& path) {
    if (path.empty()) return;
    // Removing an equal path first makes a reopened file move to the front instead of appearing
    // twice.
    _paths.erase(std::remove(_paths.begin(), _paths.end(), path), _paths.end());
    _paths.insert(_paths.begin(), path);
    if (Count() > _size) _paths.resize(static_cast<std::size_t>(_size));
}

void RecentFileList::Remove(int index) {
    if (index >= 0 && index < Count()) _paths.erase(_paths.begin() + index);
}

std::string RecentFileList::Path(int index) const {
    return index >= 0 && index < Count() ? _paths[static_cast<std::size_t>(index)] : std::string();
}
