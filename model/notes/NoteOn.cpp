#include "model/notes/NoteOn.h"

NoteOn::~NoteOn() = default;
