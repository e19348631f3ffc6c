#pragma once

#include "model/structure/contexts/SystemDrawContext.h"

// The context of the staff connection being drawn (Connection::SetDrawContext
// fills it): its system, the page passed with it and that page's document.
struct ConnectionDrawContext : SystemDrawContext {
    static ConnectionDrawContext& Current();
};
