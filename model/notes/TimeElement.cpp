#include "model/notes/TimeElement.h"

TimeElement::~TimeElement() = default;
