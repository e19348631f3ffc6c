#include "model/notes/GenericNote.h"

GenericNote::~GenericNote() = default;
