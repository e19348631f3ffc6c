/*
 * Defines the destructor out of line, with default member destruction.
 */
#include "edit/DrawPatchElement.h"

DrawPatchElement::~DrawPatchElement() = default;
