#include "model/marks/Slur.h"

Slur::~Slur() = default;
