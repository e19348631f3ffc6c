#pragma once

#include "model/notes/DrawPatch.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The base of the attributes of a note (accidentals, articulations, tie marks). Record of 20 bytes,
// virtual-table word at 0. Record only: the class's operations are not built yet.
class NoteAttribute : public DrawPatch {
public:
    ~NoteAttribute() override;

    Bot2T<NoteAttribute, 35, 3> _note; // 4: member: note (GenericNoteAttributeRel)
    uint8_t _reserved12[8];            // 12: never written
};

#pragma pack(pop)

ROLE_MEMBER(NoteAttribute, _note);

static_assert(sizeof(NoteAttribute) == 20);
static_assert(offsetof(NoteAttribute, _note) == 4);
static_assert(offsetof(NoteAttribute, _reserved12) == 12);
