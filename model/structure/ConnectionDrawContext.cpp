/*
 * Provides one shared context, created on the first call and reused afterwards.
 */
#include "model/structure/ConnectionDrawContext.h"

ConnectionDrawContext& ConnectionDrawContext::Current() {
    static ConnectionDrawContext context;
    return context;
}
