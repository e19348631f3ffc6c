#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace ui {

// The up and down arrows of a dialog: a position within a range that the
// arrows (and the up and down keys, in its buddy field or, without one, on
// the arrows themselves) move by one, never past the range. With a buddy field the arrows start from the
// number the field shows and write the new position into it, which the field reports as a change of its text;
// without one the position is shown by whatever the dialog does when it hears that the arrows moved.
// Positions set by the program are not reported.
class DialogUpDown : public QWidget {
    Q_OBJECT
public:
    explicit DialogUpDown(QWidget* parent = nullptr);

    void SetRange(int lower, int upper);
    int Lower() const { return _lower; }
    int Upper() const { return _upper; }
    void SetPos(int position);
    int Pos() const { return _position; }
    // The field whose number the arrows step; null for none.
    void SetBuddy(QLineEdit* buddy);
    QLineEdit* Buddy() const { return _buddy; }

    // One step up (+1) or down (-1), as a click of the user on an arrow.
    void Step(int delta);

    QToolButton* UpArrow() const { return _up; }
    QToolButton* DownArrow() const { return _down; }

signals:
    void Moved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* _up;
    QToolButton* _down;
    QLineEdit* _buddy = nullptr;
    int _lower = 0;
    int _upper = 100;
    int _position = 0;
};

} // namespace ui
