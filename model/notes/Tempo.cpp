#include "model/notes/Tempo.h"

Tempo::~Tempo() = default;
