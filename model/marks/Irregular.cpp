#include "model/marks/Irregular.h"

Irregular::~Irregular() = default;
