#include "../port/Port.h"
#include "app/Shell.h"
#include <app/Shell.h>
#include <vector>
