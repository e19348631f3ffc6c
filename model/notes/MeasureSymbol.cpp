#include "model/notes/MeasureSymbol.h"

MeasureSymbol::~MeasureSymbol() = default;
