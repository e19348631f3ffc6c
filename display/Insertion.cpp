/*
 * Gives the destructor its out-of-line definition; the base does the cleanup.
 */
#include "display/Insertion.h"

Insertion::~Insertion() = default;
