#include "model/notes/DrawPatch.h"

DrawPatch::~DrawPatch() = default;
