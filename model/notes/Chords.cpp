#include "model/notes/Chords.h"

Chords::~Chords() = default;
