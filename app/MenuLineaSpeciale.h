#pragma once

#include "app/LinePopupMenu.h"

// The popup of line ends: the plain line, the arrowheads, the dots and the
// trill line, applied by the commands 33300 to 33313 to the selected lines
// (also inside groups). The graphics palette's ends button opens it at the
// pointer.
class MenuLineaSpeciale : public LinePopupMenu {
    Q_OBJECT
public:
    explicit MenuLineaSpeciale(QWidget* parent = nullptr);
};
