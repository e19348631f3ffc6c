#include "model/notes/ChordSymbol.h"

ChordSymbol::~ChordSymbol() = default;
