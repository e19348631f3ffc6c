#include "model/marks/MarkSlur.h"

MarkSlur::~MarkSlur() = default;
