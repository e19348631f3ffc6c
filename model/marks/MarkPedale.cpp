#include "model/marks/MarkPedale.h"

MarkPedale::~MarkPedale() = default;
