#include "model/marks/MarkEndings.h"

MarkEndings::~MarkEndings() = default;
