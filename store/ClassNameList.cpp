/*
 * Keeps distinct class names in first-seen order, compared by content.
 */
#include "store/ClassNameList.h"

#include "platform/AssertFailed.h"

#include <cstring>

void ClassNameList::Add(const char* name) {
    for (const char* present : _names)
        if (std::strcmp(present, name) == 0) return;
    // Only the pointer is stored, so the text must outlive the list.
    _names.push_back(name);
}

const char* ClassNameList::NameAt(int index) const {
    if (index < 0 || index >= Count()) AssertFailed("0", "Persistency", 71);
    return _names[index];
}
