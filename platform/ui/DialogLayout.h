#pragma once

#include "platform/ui/DialogTemplate.h"

#include <vector>

class QWidget;

namespace ui {

class Dialog;

// Lays the controls of a laid-out template out with Qt layouts (see
// DialogTemplate): `widgets` holds the control made for each control of the
// template, in the template's order. Each group box of the template gets a grid
// for the controls that name it as their box; the dialog's own grid holds the
// rest; OK and Cancel of the dialog's own box stand in a row below it. The
// dialog keeps the size its layout asks for.
void LayOutDialog(Dialog& dialog, const DialogTemplate& dialogTemplate, const std::vector<QWidget*>& widgets);

} // namespace ui
