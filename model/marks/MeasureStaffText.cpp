#include "model/marks/MeasureStaffText.h"

MeasureStaffText::~MeasureStaffText() = default;
