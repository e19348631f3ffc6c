#include "model/marks/TieValue.h"

TieValue::~TieValue() = default;
