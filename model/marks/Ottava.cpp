#include "model/marks/Ottava.h"

Ottava::~Ottava() = default;
