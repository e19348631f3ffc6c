/*
 * Defines the single shared click point, (0, 0) until first written.
 */
#include "port/ClickAnchor.h"

Point ClickAnchor = {0, 0};
