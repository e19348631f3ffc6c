#pragma once

#include "port/WFont.h"

#include "port/PortHeapObject.h"

// A face name (Windows-1252 bytes, at most 254 of them) that the port makes
// its fonts from. Allocated on the tracked heap.
class WinFont : public WFont, public PortHeapObject {
public:
    static constexpr int kNameSize = 255;

    explicit WinFont(const char* faceName);
    ~WinFont() override = default;

    const char* FaceName() const { return _faceName; }

private:
    char _faceName[kNameSize];
};
