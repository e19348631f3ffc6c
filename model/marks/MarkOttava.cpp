#include "model/marks/MarkOttava.h"

MarkOttava::~MarkOttava() = default;
