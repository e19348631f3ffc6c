#pragma once

#include "app/LinePopupMenu.h"

// The popup of line types: solid, dashed and dash-dot, applied by the commands
// 33200 to 33202 to the selected graphic objects. The graphics palette's
// line-type button opens it at the pointer.
class MenuTipoLinea : public LinePopupMenu {
    Q_OBJECT
public:
    explicit MenuTipoLinea(QWidget* parent = nullptr);
};
