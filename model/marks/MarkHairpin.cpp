#include "model/marks/MarkHairpin.h"

MarkHairpin::~MarkHairpin() = default;
