#pragma once

#include "port/WFont.h"

#include <cstddef>

// A face name (Windows-1252 bytes, at most 254 of them) that the port makes
// its fonts from. Allocated on the tracked heap.
class WinFont : public WFont {
public:
    static constexpr int kNameSize = 255;

    explicit WinFont(const char* faceName);
    ~WinFont() override = default;

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer);

    const char* FaceName() const { return _faceName; }

private:
    char _faceName[kNameSize];
};
