#include "model/marks/Endings.h"

Endings::~Endings() = default;
