#include "model/marks/MarkIrreg.h"

MarkIrreg::~MarkIrreg() = default;
