#pragma once

#include "model/structure/coordinates/GenericNoteCrd.h"

// Coordinate of a note of the plain note kind. It completes the family;
// nothing builds it (it has no constructor), and it has its level and the
// destructor only.
class NoteCrd : public GenericNoteCrd {
public:
    ~NoteCrd() override;

    Note* plainNote;
};
