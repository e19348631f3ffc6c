/*
 * Defines the defaulted destructor, which does not explicitly delete the sub-staves.
 */
#include "model/structure/StaffCustom.h"

StaffCustom::~StaffCustom() = default;
