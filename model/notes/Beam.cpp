#include "model/notes/Beam.h"

Beam::~Beam() = default;
