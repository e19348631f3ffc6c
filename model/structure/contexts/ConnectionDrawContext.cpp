/*
 * Keeps one shared context, built on the first call to Current.
 */
#include "model/structure/contexts/ConnectionDrawContext.h"

ConnectionDrawContext& ConnectionDrawContext::Current() {
    static ConnectionDrawContext context;
    return context;
}
