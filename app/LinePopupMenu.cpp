/*
 * Builds a popup from a list of commands and picture pairs, draws the items itself and passes on
 * the one chosen. The constructor makes one action per item in list order and stores the command
 * in it; a private proxy style sends Qt's size question to MeasureItem, so the layout follows the
 * pictures. paintEvent then pairs actions with items by position and draws through DrawItem, while
 * Track blocks until the popup closes and reads the command back from the action.
 */
#include "app/LinePopupMenu.h"

#include "platform/ui/Application.h"
#include "platform/ui/ResourceImages.h"
#include "resources/ShellPictureTable.h"

#include <QCursor>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace {

constexpr int kItemWidthInBarHeights = 3;
constexpr int kLineMenuMinimumBarHeight = 19; // a menu bar is never lower than this

// The menu bar's height in this menu's font.
int MenuBarHeight(const QWidget& menu) {
    // A font 16 pixels high gives 22; one 12 pixels high would give 18 and is raised to 19.
    return std::max(kLineMenuMinimumBarHeight, QFontMetrics(menu.font()).height() + 6);
}

// Asks the menu for the size of its items and keeps the frame thin, so the
// items fill the popup.
class LineMenuItemStyle : public QProxyStyle {
public:
    explicit LineMenuItemStyle(const LinePopupMenu* menu) : _menu(menu) {}

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_MenuItem) {
            const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            // Separators keep the base style's size.
            if (item && item->menuItemType != QStyleOptionMenuItem::Separator) return _menu->MeasureItem();
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
        case PM_MenuPanelWidth:
            // Leaves room for the one-pixel frame that paintEvent draws around the menu.
            return 1;
        case PM_MenuHMargin:
        case PM_MenuVMargin:
            return 0;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

private:
    const LinePopupMenu* _menu;
};

QImage PictureImage(int id) {
    return id ? ui::ResourceImages::Image(id) : QImage();
}

} // namespace

LinePopupMenu::LinePopupMenu(std::vector<Item> items, QWidget* parent)
    : QMenu(parent), _items(std::move(items)), _itemStyle(std::make_unique<LineMenuItemStyle>(this)) {
    // A widget does not own the style it is given, so _itemStyle must keep it alive as long as the
    // menu uses it.
    setStyle(_itemStyle.get());
    for (const Item& item : _items) {
        // The picture's French description names the item for screen readers; it is not drawn.
        const ShellPicture* picture = ShellPictureTable::Find(item.picture);
        QAction* action = addAction(picture ? QString::fromStdString(picture->toolTip) : QString());
        action->setData(item.command);
    }
}

LinePopupMenu::~LinePopupMenu() {
    // Back to the application's style before the item style goes.
    setStyle(nullptr);
}

int LinePopupMenu::Track(const QPoint& at) {
    QAction* chosen = exec(at);
    // Dismissed without a choice: no command is sent, and 0 tells the caller so.
    if (!chosen) return 0;
    const int command = chosen->data().toInt();
    if (ui::Application* application = ui::Application::Instance()) application->ExecuteCommand(command);
    return command;
}

int LinePopupMenu::Track() {
    return Track(QCursor::pos());
}

QSize LinePopupMenu::MeasureItem() const {
    const int height = MenuBarHeight(*this);
    QSize size(kItemWidthInBarHeights * height, height);
    // No picture is cut: the item grows to hold the largest one.
    for (const Item& item : _items)
        for (int id : {item.picture, item.litPicture}) {
            // Both states are measured, so highlighting never needs a larger item. Id 0 gives a
            // null image of size zero. With a bar height of 22 the item starts at 66 by 22; a
            // picture 70 wide widens it to 78, the indent counted on both sides.
            const QSizeF picture = PictureImage(id).deviceIndependentSize();
            size = size.expandedTo(QSize(int(picture.width()) + 2 * kPictureIndent, int(picture.height())));
        }
    return size;
}

int LinePopupMenu::PictureFor(const Item& item, unsigned state) const {
    return (state & kItemSelected) ? item.litPicture : item.picture;
}

void LinePopupMenu::DrawItem(QPainter& painter, const QRect& itemRect, const Item& item,
                             unsigned state) const {
    const QImage picture = PictureImage(PictureFor(item, state));
    if (picture.isNull()) return;
    const QSizeF size = picture.deviceIndependentSize();
    // Centred vertically: a picture 16 high in an item 22 high starts 3 pixels down.
    const QRect target(itemRect.left() + kPictureIndent,
                       itemRect.top() + (itemRect.height() - int(size.height())) / 2, int(size.width()),
                       int(size.height()));
    painter.save();
    painter.fillRect(target, palette().color(QPalette::Window));
    // Multiplying leaves the background unchanged under white and keeps black black, so the fill
    // before it must come first.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.drawImage(target, picture);
    painter.restore();
}

void LinePopupMenu::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    // The outline falls one pixel beyond the rectangle's right and bottom edges, hence the
    // reduction by one.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QList<QAction*> shown = actions();
    // Action i must belong to item i; an action inserted ahead of the constructor's would shift
    // the pictures.
    for (int i = 0; i < shown.size() && i < int(_items.size()); ++i) {
        const QRect place = actionGeometry(shown[i]);
        if (place.isEmpty() || !event->region().intersects(place)) continue;
        unsigned state = 0;
        if (shown[i] == activeAction()) state |= kItemSelected;
        if (!shown[i]->isEnabled()) state |= kItemDisabled;
        DrawItem(painter, place, _items[size_t(i)], state);
    }
}
