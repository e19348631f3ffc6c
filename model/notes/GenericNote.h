#pragma once

#include "store/PersistentCreator.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A note: member of its chord and of its stem, owner of its note attributes and
// sound events. Every note of a score is a Note or a Grace; this part holds
// their relation links. Record of 28 bytes, virtual-table word at 0.
class GenericNote {
public:
    // Releases the link words, the highest offset first; the note must be
    // unlinked from all four relations before.
    virtual ~GenericNote();

    Bot2<3> _chord;                           // 4: member: chord (ChordNoteRel)
    Bot2<3> _stem;                            // 12: member: stem (StemNoteRel)
    Top2<3> _attributes;                      // 20: owner: note attributes (GenericNoteAttributeRel)
    Top2T<GenericNote, 1002, 3> _soundEvents; // 24: owner: sound events (GenericNoteSoundEventRel)

    // The links start empty: the pool hands out zero-filled storage.
    GenericNote() {}
    explicit GenericNote(RestoreTag) {}
};

#pragma pack(pop)

ROLE_MEMBER(GenericNote, _soundEvents);

static_assert(sizeof(GenericNote) == 28);
static_assert(offsetof(GenericNote, _chord) == 4);
static_assert(offsetof(GenericNote, _stem) == 12);
static_assert(offsetof(GenericNote, _attributes) == 20);
static_assert(offsetof(GenericNote, _soundEvents) == 24);
