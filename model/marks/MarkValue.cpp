#include "model/marks/MarkValue.h"

MarkValue::~MarkValue() = default;
