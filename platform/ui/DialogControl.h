#pragma once

#include "platform/ui/DialogTemplate.h"

#include <QImage>
#include <QString>

#include <vector>

class QWidget;

namespace ui {

class Dialog;

// A control of a dialog found by id, with the operations of every kind. An
// operation that a kind does not have does nothing (and reads as empty). Text
// changes notify the dialog; list, combo, slider, spin and tab changes made
// here do not, as they would not on the user's behalf.
class DialogControl {
public:
    DialogControl() = default;
    DialogControl(Dialog* dialog, int id, QWidget* widget, ControlKind kind)
        : _dialog(dialog), _id(id), _widget(widget), _kind(kind) {}

    bool IsValid() const { return _widget != nullptr; }
    int Id() const { return _id; }
    ControlKind Kind() const { return _kind; }
    QWidget* Widget() const { return _widget; }

    void SetText(const QString& text);
    QString Text() const;
    void SetInt(int value) { SetText(QString::number(value)); }
    // The text read as a number; an empty field counts as 0.
    int Int(bool* ok = nullptr) const;
    // The number the text starts with, read as the platform's conversion of a
    // field's text reads it: blanks, a sign, digits; no digits give 0, and a
    // number beyond the range of int gives the nearer end of that range.
    int LeadingInt() const { return LeadingInt(Text()); }
    static int LeadingInt(const QString& text);

    void Enable(bool on = true);
    bool IsEnabled() const;
    void Show(bool on = true);
    bool IsVisible() const;
    void SetFocus();

    void SetCheck(bool on);
    bool IsChecked() const;

    // Lists and combos.
    int AddString(const QString& text);
    void ResetContent();
    int Count() const;
    QString ItemText(int index) const;
    void SetCurSel(int index); // -1 selects nothing
    int CurSel() const;        // -1 when nothing is selected
    void SetSel(int index, bool selected);
    bool IsSelected(int index) const;
    std::vector<int> SelectedItems() const;

    // Sliders and spins.
    void SetRange(int minimum, int maximum);
    void SetPos(int position);
    int Pos() const;
    // The field whose number a spin's arrows step (another kind does nothing).
    void SetBuddy(const DialogControl& field);

    // Tabs.
    int AddTab(const QString& label);

    // Pictures and buttons.
    void SetImage(const QImage& image);
    // A picture button: its picture when released and when pressed; the button
    // takes the size of the picture.
    void SetImages(const QImage& released, const QImage& pressed);
    // Shows a button pressed or released (the pressed state of a picture button).
    void SetState(bool pressed);
    bool GetState() const;

private:
    Dialog* _dialog = nullptr;
    int _id = 0;
    QWidget* _widget = nullptr;
    ControlKind _kind = ControlKind::Static;
};

} // namespace ui
