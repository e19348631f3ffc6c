/*
 * Finds labelled controls that left no visible trace in a picture of their widget. Each control's
 * text decides whether it is checked, and its area is then searched for a second colour.
 */
#include "support/WidgetPicture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace {

// The text a control shows, empty for a control without one.
QString ShownText(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    return {};
}

// Whether the area of the picture holds more than one colour.
bool ShowsSomething(const QImage& picture, const QRect& area) {
    // Clipped to the picture; a control wholly outside it counts as blank.
    const QRect inside = area & picture.rect();
    if (inside.isEmpty()) return false;
    const QRgb first = picture.pixel(inside.topLeft());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (picture.pixel(x, y) != first) return true;
    return false;
}

} // namespace

std::vector<std::string> BlankLabelledControls(const QWidget& shown, const QImage& picture) {
    std::vector<std::string> blank;
    // Converts widget coordinates to picture pixels: at ratio 2, a 30 by 20 control at 10, 5
    // covers 60 by 40 pixels from 20, 10.
    const qreal ratio = picture.devicePixelRatio();
    for (const QWidget* control : shown.findChildren<QWidget*>()) {
        const QString text = ShownText(control);
        if (text.trimmed().isEmpty() || !control->isVisibleTo(&shown)) continue;
        const QRect area(control->mapTo(&shown, QPoint(0, 0)) * ratio, control->size() * ratio);
        if (!ShowsSomething(picture, area)) blank.push_back(text.toStdString());
    }
    return blank;
}
