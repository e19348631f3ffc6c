#pragma once

#include "port/Point.h"

// The mouse-down point of the last click on the score, in client coordinates
// of the score window; the click handler records it at the press and the
// rubber-band selection starts from it.
extern Point ClickAnchor;
