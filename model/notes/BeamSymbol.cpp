#include "model/notes/BeamSymbol.h"

BeamSymbol::~BeamSymbol() = default;
