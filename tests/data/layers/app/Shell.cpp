#include "Shell.h"
#include "port/Port.h"
