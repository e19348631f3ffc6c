#include "model/marks/MarkText.h"

MarkText::~MarkText() = default;
