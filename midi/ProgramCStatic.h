#pragma once

#include <QLabel>

class DProgramChange;

// One program cell of the instrument dialog: the program's name, black on
// white, shown inverted while it is the chosen program. A click chooses it.
class ProgramCStatic : public QLabel {
    Q_OBJECT
public:
    ProgramCStatic(DProgramChange* dialog, int index, QWidget* parent);

    int Index() const { return _index; }
    bool IsSelected() const { return _selected; }
    void SetSelected(bool selected);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DProgramChange* _dialog;
    int _index;
    bool _selected = false;
};
