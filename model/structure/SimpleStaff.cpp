/*
 * Defines the destructor, virtual in both bases, so deletion through a Staff or MultiStaff pointer
 * reaches it.
 */
#include "model/structure/SimpleStaff.h"

SimpleStaff::~SimpleStaff() = default;
