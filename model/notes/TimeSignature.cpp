#include "model/notes/TimeSignature.h"

TimeSignature::~TimeSignature() = default;
