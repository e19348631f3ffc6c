#include "model/notes/Stem.h"

Stem::~Stem() = default;
