/*
 * Shows one program cell as a label whose style sheet carries its chosen state, and reports a left
 * click to the dialog by the cell's index. A click does not change the cell itself: its look
 * changes only when SetSelected is called.
 */
#include "midi/ProgramCStatic.h"

#include "midi/DProgramChange.h"
#include "platform/AssertFailed.h"

#include <QMouseEvent>

#include <algorithm>

namespace {
constexpr int kCellWidth = 66;
constexpr int kCellHeight = 16;
const char* const kPlainCell =
    "QLabel { background: white; color: black; border: 1px solid rgb(160, 160, 160); }";
const char* const kChosenCell =
    "QLabel { background: black; color: white; border: 1px solid rgb(160, 160, 160); }";
} // namespace

ProgramCStatic::ProgramCStatic(DProgramChange* dialog, int index, QWidget* parent)
    : QLabel(parent), _dialog(dialog), _index(index) {
    setAlignment(Qt::AlignCenter);
    // Wide enough for the longest General MIDI name.
    setMinimumSize(std::max(kCellWidth, fontMetrics().horizontalAdvance(QStringLiteral("Distortion Gt")) + 8),
                   kCellHeight);
    setStyleSheet(QString::fromUtf8(kPlainCell));
}

void ProgramCStatic::SetSelected(bool selected) {
    _selected = selected;
    setStyleSheet(QString::fromUtf8(selected ? kChosenCell : kPlainCell));
}

void ProgramCStatic::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    Check(_dialog != nullptr, "dialog", "DProgramChangeMFC", __LINE__);
    // The release position is tested so that a press dragged off the cell and let go outside
    // chooses nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        _dialog->CellClicked(_index);
}
