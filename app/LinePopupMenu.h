#pragma once

#include <QMenu>

#include <memory>
#include <vector>

class QStyle;

// A popup menu of pictured line attributes whose items the menu draws itself:
// every item has the same size (three menu-bar heights wide, one high, and at
// least as large as its picture) and shows only its picture, the lit one while
// the item is highlighted. Tracked at the pointer, the chosen item's command
// goes to the main frame as a menu command does; dismissing the popup sends
// nothing. The popup shows no current value and remembers nothing.
class LinePopupMenu : public QMenu {
    Q_OBJECT
public:
    struct Item {
        int command;
        int picture;    // normal state
        int litPicture; // highlighted state
    };
    // Bits of an item's drawing state.
    static constexpr unsigned kItemSelected = 1u;
    static constexpr unsigned kItemDisabled = 2u;
    // The margin left of an item's picture.
    static constexpr int kPictureIndent = 4;

    ~LinePopupMenu() override;

    const std::vector<Item>& Items() const { return _items; }

    // Runs the popup at the point (global) and sends the chosen command to the
    // frame; the command chosen, 0 when the popup was dismissed.
    int Track(const QPoint& at);
    // At the pointer.
    int Track();

    // The size of every item.
    QSize MeasureItem() const;
    // Draws the item's picture for its state into the item's rectangle: the
    // picture's place filled with the menu's background, then the picture
    // laid over it so that only its dark strokes change the background.
    void DrawItem(QPainter& painter, const QRect& itemRect, const Item& item, unsigned state) const;

protected:
    explicit LinePopupMenu(std::vector<Item> items, QWidget* parent = nullptr);

    // The picture of an item in a state, 0 for none: the lit one while highlighted.
    virtual int PictureFor(const Item& item, unsigned state) const;

    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Item> _items;
    std::unique_ptr<QStyle> _itemStyle; // measures the items through MeasureItem
};
