#include "model/marks/Hairpin.h"

Hairpin::~Hairpin() = default;
