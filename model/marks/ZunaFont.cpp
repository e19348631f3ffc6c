#include "model/marks/ZunaFont.h"

ZunaFont::~ZunaFont() = default;
