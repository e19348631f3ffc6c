#pragma once

#include <QIcon>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace ui {

// What a button shows: its picture, the size of the cell the picture is drawn
// for, and its tooltip.
struct ButtonPicture {
    QIcon icon;
    QSize cell;
    QString toolTip;
};

// The pictures of the tool bars' and palettes' buttons, found by the button's
// command id, and of the icon resources, found by their resource id (the two
// number ranges do not meet). Whoever ships the pictures installs the provider
// at start-up; without one, or for an id it does not know, a button keeps its
// plain text.
class ButtonPictures {
public:
    using Provider = std::function<std::optional<ButtonPicture>(int id)>;

    static void Install(Provider provider);
    static std::optional<ButtonPicture> Find(int id);
};

} // namespace ui
