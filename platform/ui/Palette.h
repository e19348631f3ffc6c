#pragma once

#include "platform/ui/CommandUiClient.h"

#include <QWidget>

#include <vector>

class QGridLayout;
class QToolButton;

namespace ui {

// A floating tool window of command buttons, owned by the main frame and
// hidden until shown. Its buttons stand in rows: a row ends after each button
// whose wrap flag is set. Pressing a button first tells OnButtonPressed (a
// palette chooses its tool there) and then sends the command along the route.
class Palette : public QWidget, public CommandUiClient {
    Q_OBJECT
public:
    explicit Palette(QWidget* owner);

    void SetButtons(const std::vector<int>& commands);
    int ButtonCount() const { return int(_buttons.size()); }
    QToolButton* Button(int index) const;
    int CommandAt(int index) const;
    void SetButtonImage(int index, const QImage& image);

    void SetWrap(int index, bool wrap);
    bool IsWrapped(int index) const;
    // Lays the buttons out again by their wrap flags.
    void LayOut();

    // Sets the caption and the screen position; the palette stays as shown or hidden as it was.
    void ShowFloating(const QString& title, QPoint topLeft);

    void UpdateCommandUi(CommandRouter& router) override;

protected:
    virtual void OnButtonPressed(int index) {}

private:
    struct Entry {
        int command;
        QToolButton* button;
        bool wrap;
    };
    void Pressed(int index);

    QGridLayout* _grid;
    std::vector<Entry> _buttons;
};

} // namespace ui
