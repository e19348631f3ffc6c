#include "model/structure/ClassPreferences.h"

ClassPreferences::~ClassPreferences() = default;
