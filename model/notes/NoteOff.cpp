#include "model/notes/NoteOff.h"

NoteOff::~NoteOff() = default;
