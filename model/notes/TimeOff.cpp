#include "model/notes/TimeOff.h"

TimeOff::~TimeOff() = default;
