#include "model/marks/PageText.h"

PageText::~PageText() = default;
