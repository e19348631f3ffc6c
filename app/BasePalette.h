#pragma once

#include "platform/ui/Palette.h"

// The base of every floating palette: lays its buttons out in two columns and
// floats at a saved screen position with the buttons of its toolbar resource.
class BasePalette : public ui::Palette {
    Q_OBJECT
public:
    explicit BasePalette(QWidget* owner);

    // A new row begins after every second button; the last two buttons keep
    // their wrap flags, so a palette of fewer than three buttons is not wrapped.
    virtual void WrapInTwoColumns();
    // Loads the buttons of the toolbar resource (none when the resources hold
    // no such bar), sets the caption, wraps in two columns and places the
    // palette at (left, top), still shown or hidden as it was.
    virtual void ShowFloating(const QString& title, int left, int top, int toolbarResource);
};
