#include "model/notes/NoteAttribute.h"

NoteAttribute::~NoteAttribute() = default;
