#include "model/notes/ClafSignature.h"

ClafSignature::~ClafSignature() = default;
