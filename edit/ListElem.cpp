/*
 * Defines the list element's destructor out of line, with default behaviour.
 */
#include "edit/ListElem.h"

ListElem::~ListElem() = default;
