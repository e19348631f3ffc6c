/*
 * Defines the destructor outside the class; the gruppetto object is not deleted.
 */
#include "model/structure/coordinates/GruppettoCrd.h"

GruppettoCrd::~GruppettoCrd() = default;
