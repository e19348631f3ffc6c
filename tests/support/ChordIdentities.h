#pragma once

#include <cstdint>
#include <map>
#include <typeinfo>
#include <vector>

class Document;

// Who each chord, rest and note of a score is, by what the score says of it,
// so that the readings of a check before and after an edit pair a symbol
// with itself and not with a new one that took its memory: an edit that
// takes a chord away and writes a new one (a recording over a range, a
// paste) may lay the new chord in the old one's memory, where its address
// alone would pass for the old chord.
//
// A chord or rest stays over an edit when the object at its address after
// the edit is of its kind and stands in the same voice of the same measure
// staff, at the same moment of that voice or with the same content (its
// notes' staff steps and accidentals; a rest's duration). An edit that keeps
// a chord moves it in time (a duration changed or a chord erased before it)
// or changes its notes (a transposition), not both at once, while a chord
// written anew in another's memory mostly stands elsewhere with other notes.
// What this cannot tell apart: a chord written anew at the moment of the one
// it replaced, or with its very notes, passes for it; a kept chord both moved
// and changed passes for a new one and is no longer compared. A note stays
// when its chord stays and still holds it.
class ChordIdentities {
public:
    static ChordIdentities Read(Document* document);

    // Whether the object is a chord, rest or note of this reading.
    bool Holds(const void* object) const { return _identities.count(object) != 0; }
    // Whether a chord, rest or note of this reading is the same in `after`.
    bool StaysIn(const void* object, const ChordIdentities& after) const;

private:
    struct Identity {
        const void* cell = nullptr;           // its measure staff
        int voice = 0;                        // its voice's number
        const std::type_info* kind = nullptr; // its class
        int64_t moment = 0;                   // where it starts in its voice, in millionths of a whole
        std::vector<int32_t> content; // a chord's notes' steps and accidentals in order, a rest's duration
        const void* chord = nullptr;  // a note's chord (for a note, only this is read)
    };

    friend class ChordIdentitiesReader;
    std::map<const void*, Identity> _identities;
};
