/*
 * Gives the virtual destructor its single out-of-line definition.
 */
#include "display/ListElem.h"

ListElem::~ListElem() = default;
