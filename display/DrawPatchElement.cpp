/*
 * Defines the destructor out of line; it does not delete the held object.
 */
#include "display/DrawPatchElement.h"

DrawPatchElement::~DrawPatchElement() = default;
