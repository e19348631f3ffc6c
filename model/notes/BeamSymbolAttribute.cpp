#include "model/notes/BeamSymbolAttribute.h"

BeamSymbolAttribute::~BeamSymbolAttribute() = default;
