#pragma once

#include "model/structure/coordinates/NoteAttributeCrd.h"

// Coordinate of a turn of a note. It completes the family;
// nothing builds it (it has no constructor), and it has its level and the
// destructor only.
class GruppettoCrd : public NoteAttributeCrd {
public:
    ~GruppettoCrd() override;

    Gruppetto* gruppetto;
};
