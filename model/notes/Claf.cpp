#include "model/notes/Claf.h"

Claf::~Claf() = default;
