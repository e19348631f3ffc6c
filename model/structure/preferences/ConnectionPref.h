#pragma once

#include "model/structure/preferences/ClassPreferences.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The document's copy of the bracket and brace spacings and the bracket
// thickness of the preferences dialog, stored by its OK and copied by part
// extraction. Drawing uses the program-wide settings instead; Apply is empty.
// Record of 36 bytes.
class ConnectionPref : public ClassPreferences {
    PERSISTENT_OBJECT(ConnectionPref);

public:
    ConnectionPref(int32_t bracketSpacing, int32_t braceSpacing, int32_t bracketThickness);
    explicit ConnectionPref(RestoreTag tag) : ClassPreferences(tag) {}

    static ConnectionPref* NewDocumentRecord() { return new ConnectionPref(100, 100, 60); }

    int32_t GetBracketSpacing() const { return _bracketSpacing; }
    void SetBracketSpacing(int32_t spacing) { Store(PACKED_FIELD(_bracketSpacing), spacing); }
    int32_t GetBraceSpacing() const { return _braceSpacing; }
    void SetBraceSpacing(int32_t spacing) { Store(PACKED_FIELD(_braceSpacing), spacing); }
    int32_t GetBracketThickness() const { return _bracketThickness; }
    void SetBracketThickness(int32_t thickness) { Store(PACKED_FIELD(_bracketThickness), thickness); }

private:
    int32_t _bracketSpacing;   // 24
    int32_t _braceSpacing;     // 28
    int32_t _bracketThickness; // 32
};

#pragma pack(pop)

template <> struct RecordLayout<ConnectionPref> {
    using C = ConnectionPref;
    static_assert(sizeof(C) == 36);
    static_assert(offsetof(C, _bracketSpacing) == 24 && offsetof(C, _braceSpacing) == 28 &&
                  offsetof(C, _bracketThickness) == 32);
};
