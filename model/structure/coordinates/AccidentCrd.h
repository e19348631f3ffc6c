#pragma once

#include "model/structure/coordinates/NoteAttributeCrd.h"

// Coordinate of an accidental of a note. It completes the family;
// nothing builds it (it has no constructor), and it has its level and the
// destructor only.
class AccidentCrd : public NoteAttributeCrd {
public:
    ~AccidentCrd() override;

    Accident* accident;
};
