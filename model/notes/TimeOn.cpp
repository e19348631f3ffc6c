#include "model/notes/TimeOn.h"

TimeOn::~TimeOn() = default;
