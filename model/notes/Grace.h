#pragma once

#include "model/notes/Note.h"

#pragma pack(push, 2)

// A grace note: a Note drawn with the "Grace" head glyphs. Its cross and line
// heads are placed around size 120, its staff may be missing (callers skip
// it), and its copies leave the hidden mark off. Registered as "Grace",
// record of 50 bytes, virtual-table word at 0.
class Grace : public Note {
    PERSISTENT_OBJECT(Grace);

public:
    // The fourth argument is not used; the hidden mark starts off.
    Grace(FontSymbol* head, uint8_t side, int16_t step, int32_t unused, uint8_t accidentalCode)
        : Note(head, side, step, unused, accidentalCode, 0) {}
    explicit Grace(RestoreTag tag) : Note(tag) {}
    ~Grace() override;

    // Null when the chord, voice or measure staff is missing.
    Staff* GetStaff() override { return FindStaff(); }
    Note* Clone(GraphicPort* port) override;
    Note* CloneToDocument(GraphicPort* port, Document* document) override;
    bool IsGrace() const override { return true; }
};

#pragma pack(pop)

template <> struct RecordLayout<Grace> { static_assert(sizeof(Grace) == 50); };
