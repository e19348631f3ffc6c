#include "model/marks/Trillo.h"

Trillo::~Trillo() = default;
