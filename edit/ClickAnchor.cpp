/*
 * Holds one global point that starts at (0, 0).
 */
#include "edit/ClickAnchor.h"

Point ClickAnchor = {0, 0};
