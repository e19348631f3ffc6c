/*
 * Copies the face name into a zeroed buffer, so even a truncated name stays terminated.
 */
#include "port/WinFont.h"

#include <cstring>

WinFont::WinFont(const char* faceName) {
    std::memset(_faceName, 0, sizeof _faceName);
    if (faceName) std::strncpy(_faceName, faceName, kNameSize - 1);
}
