#pragma once

#include "model/structure/contexts/SystemDrawContext.h"

// The context of the staff entry whose name is being drawn
// (MultiStaff::SetDrawContext fills it): the entry's system, the page passed
// with it and that page's document, whose page preferences give the name font
// and gap.
struct MultiStaffDrawContext : SystemDrawContext {
    static MultiStaffDrawContext& Current();
};
