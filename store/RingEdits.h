#pragma once

#include <cstdint>

// A count of the changes made to the next links of rings (relation rings of
// every family, and whole blocks exchanged by undo and redo). A cursor that
// remembers the child it yielded last may take it for the predecessor of the
// child after it only while the count has not moved: otherwise it walks the
// ring to find it.
class RingEdits {
public:
    static uint32_t Count() { return _count; }
    static void Note() { ++_count; }

private:
    static inline uint32_t _count = 0;
};
