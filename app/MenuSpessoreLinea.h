#pragma once

#include "app/LinePopupMenu.h"

// The popup of line thicknesses 1, 50, 100 and 150, applied by the commands
// 33314 to 33317 to the selected graphic objects. The graphics palette's
// thickness button opens it at the pointer.
class MenuSpessoreLinea : public LinePopupMenu {
    Q_OBJECT
public:
    explicit MenuSpessoreLinea(QWidget* parent = nullptr);
};
