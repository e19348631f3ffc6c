#include "model/notes/MarkUp.h"

MarkUp::~MarkUp() = default;
