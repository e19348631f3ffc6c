#include "model/notes/StaffMeasureSymbol.h"

StaffMeasureSymbol::~StaffMeasureSymbol() = default;
