#pragma once

#include <cstdint>

class Document;
class ZunaFont;

// What the staff drawing and the staff-symbol context read of a document's
// page preferences ("PagePref"): the instrument-name font and the gap between
// a name and its staff, and the gaps at the start of a measure (barline to
// clef, clef to key signature). The page-preference record installs the
// reader that takes them from a document's record; asking before a reader is
// installed is a consistency failure.
struct PagePrefValues {
    ZunaFont* nameFont = nullptr;
    int32_t nameGap = 0;
    int32_t barlineClefGap = 0;
    int32_t clefKeyGap = 0;

    using Reader = PagePrefValues (*)(Document* document);
    // Installs the reader (null removes it).
    static void SetReader(Reader reader);
    // The values of the document's page preferences.
    static PagePrefValues Of(Document* document);
};
