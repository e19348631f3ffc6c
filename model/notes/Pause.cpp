#include "model/notes/Pause.h"

Pause::~Pause() = default;
