#include "model/marks/MarkTrillo.h"

MarkTrillo::~MarkTrillo() = default;
