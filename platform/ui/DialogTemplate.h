#pragma once

#include <QRect>

#include <vector>

namespace ui {

// The kinds of control a dialog template can hold.
enum class ControlKind {
    Static,        // a label
    Picture,       // a static picture (image resource)
    Edit,          // a one-line text field
    MultiLineEdit, // a text field of several lines
    Button,        // a push button
    DefaultButton, // the push button that Enter presses
    CheckBox,
    RadioButton,
    GroupBox,
    ListBox,
    ComboBox,     // a drop-down list
    EditComboBox, // a drop-down list with a text field
    Slider,       // a track bar
    Spin,         // up and down arrows with a position
    Tab,          // a row of tabs
};

// Style flags of a control.
enum ControlStyle : unsigned {
    kDisabled = 1u << 0,
    kHidden = 1u << 1,
    kGroup = 1u << 2,       // starts a new group of radio buttons
    kMultiSelect = 1u << 3, // list: several entries, each click toggles
    kExtendedSelect = 1u << 4,
    kVertical = 1u << 5, // slider or spin standing upright
    kDigitsOnly = 1u << 6,
    kReadOnly = 1u << 7,
    kSorted = 1u << 8,
};

// One control: its id, kind, text (UTF-8) and rectangle in dialog units.
struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::Static;
    const char* text = "";
    QRect rect;
    unsigned style = 0;
    int image = 0; // image resource of a picture or a picture button
};

// A dialog described as data: caption, size in dialog units and controls, in
// tab order. A child template makes a page placed inside another window.
struct DialogTemplate {
    int id = 0;
    const char* caption = "";
    QSize size;
    std::vector<ControlTemplate> controls;
    bool child = false;
};

} // namespace ui
