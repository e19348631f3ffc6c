/*
 * Keeps one shared context, built on the first call to Current.
 */
#include "model/structure/contexts/MultiStaffDrawContext.h"

MultiStaffDrawContext& MultiStaffDrawContext::Current() {
    static MultiStaffDrawContext context;
    return context;
}
