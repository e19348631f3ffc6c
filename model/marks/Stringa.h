#pragma once

#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#pragma pack(push, 2)

// An owned copy of a text (Windows-1252 bytes) in the document's pool: the
// name of a glyph, the face of a font, the words of a text, the name of a
// staff group. The characters and their terminating 0 lie in an untyped block
// of the same pool that the Stringa owns and frees. Record of 4 bytes, no
// virtual table. Owners read the text pointer, the one field, directly; a text
// that came from a document file is read through Text(), which never reads
// past the block that holds it.
class Stringa {
    PERSISTENT_OBJECT(Stringa);

public:
    // Empty: writes nothing, so that the zero-filled storage of a new record,
    // or the loaded bytes of a record being restored, stay as they are.
    Stringa() {}
    // A copy of the text with its terminating 0; the text must not be null ("s").
    explicit Stringa(const char* s);
    // A copy of the bytes of the view, terminated.
    explicit Stringa(std::string_view s);
    Stringa(const Stringa&) = delete;
    Stringa& operator=(const Stringa&) = delete;
    ~Stringa();

    // Frees the text block; the pointer is null afterwards. A cleared Stringa
    // stays as it is and records no change.
    void Clear();

    // The text up to its terminating 0, but never beyond the pool block that
    // holds it: a text without its 0 ends where its block ends, and a pointer
    // that leads to no text block reads as the empty text.
    std::string_view Text() const;

    char* _text; // 0: pool block of length + 1 bytes; null when cleared
};

#pragma pack(pop)

static_assert(sizeof(Stringa) == 4);
static_assert(offsetof(Stringa, _text) == 0);
