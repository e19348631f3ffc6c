#include "model/notes/Flag.h"

Flag::~Flag() = default;
