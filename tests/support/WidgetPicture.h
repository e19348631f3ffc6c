#pragma once

#include <QImage>

#include <string>
#include <vector>

class QWidget;

// What a picture of a dialog shows: a kept picture of a dialog is also
// checked, so that a control laid out but left blank (clipped, hidden behind
// another, drawn off its place) fails the test that keeps it.

// The texts of the shown labels and buttons of the widget whose area in the
// picture (the widget grabbed whole) is one flat colour. Empty when every
// labelled control shows something.
std::vector<std::string> BlankLabelledControls(const QWidget& shown, const QImage& picture);
