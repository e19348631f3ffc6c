/*
 * Empty bodies let a derived strategy override just the points it needs.
 */
#include "store/PointerImplementation.h"

void PointerImplementation::Check(const void*) {}

void PointerImplementation::WillWrite(void*) {}

void PointerImplementation::Register(void*) {}

void PointerImplementation::Release(void*) {}
