#include "model/notes/MovingClaf.h"

MovingClaf::~MovingClaf() = default;
