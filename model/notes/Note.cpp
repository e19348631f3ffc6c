#include "model/notes/Note.h"

Note::~Note() = default;
