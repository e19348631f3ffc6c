#include "model/marks/Pedale.h"

Pedale::~Pedale() = default;
