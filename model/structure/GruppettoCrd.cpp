/*
 * Defines the defaulted destructor, which adds no cleanup beyond that of the members and bases.
 */
#include "model/structure/GruppettoCrd.h"

GruppettoCrd::~GruppettoCrd() = default;
