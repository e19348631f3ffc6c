#include "model/marks/FontSymbol.h"

FontSymbol::~FontSymbol() = default;
