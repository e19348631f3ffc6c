#include "store/PointerFieldList.h"
