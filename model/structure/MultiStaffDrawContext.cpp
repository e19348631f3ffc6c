/*
 * Provides one shared drawing context, constructed on the first call to Current.
 */
#include "model/structure/MultiStaffDrawContext.h"

MultiStaffDrawContext& MultiStaffDrawContext::Current() {
    static MultiStaffDrawContext context;
    return context;
}
