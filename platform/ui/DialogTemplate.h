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
    Spin,         // up and down arrows with a position, writing it into a buddy field when it has one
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
    kMultiColumn = 1u << 9, // list: the entries fill a column, then the next one to its right
};

// A control's place in the grid of the box that holds it (laid-out templates).
struct GridCell {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};

// One control: its id, kind, text (UTF-8) and place. A rectangle template
// places it by its rectangle in dialog units; a laid-out template by its cell
// in the grid of its box (a group box of the template, named by the box's id,
// or 0 for the dialog itself), and a non-zero width of its rectangle fixes its
// width in dialog units.
struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::Static;
    const char* text = "";
    QRect rect{};
    unsigned style = 0;
    int image = 0; // image resource of a picture or a picture button
    GridCell cell{};
    int box = 0;
};

// A dialog described as data: caption, size in dialog units and controls, in
// tab order. A child template makes a page placed inside another window.
//
// A laid-out template leaves the geometry to layouts (DialogLayout): the
// controls of each group box stand in a grid inside it, the boxes and the other
// controls in the dialog's own grid, and the buttons OK (1) and Cancel (2) in a
// row at the bottom, Cancel at the left and OK at the right. Its size is
// ignored: the dialog takes the size its layout needs.
struct DialogTemplate {
    int id = 0;
    const char* caption = "";
    QSize size{};
    std::vector<ControlTemplate> controls{};
    bool child = false;
    bool laidOut = false;
};

} // namespace ui
