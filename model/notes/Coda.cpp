#include "model/notes/Coda.h"

Coda::~Coda() = default;
