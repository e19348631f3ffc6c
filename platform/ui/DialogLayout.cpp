/*
 * Turns a laid-out template into nested Qt layouts in two passes over the controls. The first
 * gives a grid to each group box with a non-zero id; the second puts the widgets into the grid
 * their control names, so a control may name a box that comes later in the template. The dialog's
 * own OK and Cancel are held back for a row below. Widgets and controls are matched by index, so
 * both lists must run in the same order.
 */
#include "platform/ui/DialogLayout.h"

#include "platform/AssertFailed.h"
#include "platform/ui/Dialog.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <map>

namespace ui {

namespace {

// How a control sits in its cell: pictures, picture buttons and arrows keep
// their own size, centred; labels stand at the left, in the middle of the row;
// the others fill the cell.
Qt::Alignment AlignmentOf(const ControlTemplate& control, QWidget* widget) {
    switch (control.kind) {
    case ControlKind::Picture:
        return Qt::AlignCenter;
    case ControlKind::Spin:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case ControlKind::Static:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case ControlKind::Button:
    case ControlKind::DefaultButton:
        // A button without text is centred like a picture button even when its template names no
        // image.
        return control.image != 0 || static_cast<QAbstractButton*>(widget)->text().isEmpty()
                   ? Qt::AlignCenter
                   : Qt::Alignment();
    default:
        return {};
    }
}

} // namespace

void LayOutDialog(Dialog& dialog, const DialogTemplate& dialogTemplate,
                  const std::vector<QWidget*>& widgets) {
    auto* body = new QGridLayout;
    std::map<int, QGridLayout*> grids;
    for (size_t i = 0; i < widgets.size(); ++i) {
        const ControlTemplate& control = dialogTemplate.controls[i];
        // Id 0 gets no grid, because a box of 0 means the dialog itself.
        if (control.kind != ControlKind::GroupBox || control.id == 0) continue;
        auto* grid = new QGridLayout(static_cast<QGroupBox*>(widgets[i]));
        grids[control.id] = grid;
    }
    QWidget* ok = nullptr;
    QWidget* cancel = nullptr;
    for (size_t i = 0; i < widgets.size(); ++i) {
        const ControlTemplate& control = dialogTemplate.controls[i];
        QWidget* widget = widgets[i];
        if (control.box == 0 && control.id == kIdOk) {
            ok = widget;
            continue;
        }
        if (control.box == 0 && control.id == kIdCancel) {
            cancel = widget;
            continue;
        }
        QGridLayout* grid = body;
        if (control.box != 0) {
            auto it = grids.find(control.box);
            Check(it != grids.end(), "box", "DialogLayout", __LINE__);
            grid = it->second;
        }
        // A width of 0 leaves the width to the layout.
        if (control.rect.width() > 0) {
            widget->setFixedWidth(dialog.MapDialogRect(QRect(0, 0, control.rect.width(), 0)).width());
        }
        const GridCell& cell = control.cell;
        grid->addWidget(widget, cell.row, cell.column, cell.rowSpan, cell.columnSpan,
                        AlignmentOf(control, widget));
    }
    // The controls of a box stand at its left, however wide the box is drawn.
    for (auto& [id, grid] : grids)
        grid->setColumnStretch(grid->columnCount(), 1);
    auto* column = new QVBoxLayout(&dialog);
    column->addLayout(body);
    if (ok || cancel) {
        auto* buttons = new QHBoxLayout;
        if (cancel) buttons->addWidget(cancel);
        // The stretch keeps a lone OK at the right as well.
        buttons->addStretch();
        if (ok) buttons->addWidget(ok);
        column->addSpacing(column->spacing());
        column->addLayout(buttons);
    }
    // Ties the dialog to its size hint, so the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace ui
