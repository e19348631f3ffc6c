#include "port/WinFont.h"

#include "store/TrackedAllocation.h"

#include <cstring>

WinFont::WinFont(const char* faceName) {
    std::memset(_faceName, 0, sizeof _faceName);
    if (faceName) std::strncpy(_faceName, faceName, kNameSize - 1);
}

void* WinFont::operator new(std::size_t size) {
    return TrackedNew(size, "WinPort", 1);
}

void WinFont::operator delete(void* pointer) {
    if (!pointer) return;
    TrackedDeleteBegin(pointer);
    TrackedDeleteEnd(pointer);
}
