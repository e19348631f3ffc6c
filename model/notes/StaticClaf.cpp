#include "model/notes/StaticClaf.h"

StaticClaf::~StaticClaf() = default;
