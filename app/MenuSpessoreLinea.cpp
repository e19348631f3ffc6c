/*
 * Generates the thickness items from the command range, so a longer range needs further picture
 * pairs.
 */
#include "app/MenuSpessoreLinea.h"

#include "resources/CommandIds.h"
#include "resources/PictureIds.h"

namespace {

std::vector<LinePopupMenu::Item> ThicknessMenuItems() {
    std::vector<LinePopupMenu::Item> items;
    for (int i = 0; i <= kCmdLineThicknessLast - kCmdLineThicknessFirst; ++i) {
        // Normal and lit pictures alternate: item 2 takes offsets 4 and 5.
        const int picture = kLinePictureThicknessFirst + 2 * i;
        items.push_back({kCmdLineThicknessFirst + i, picture, picture + 1});
    }
    return items;
}

} // namespace

MenuSpessoreLinea::MenuSpessoreLinea(QWidget* parent) : LinePopupMenu(ThicknessMenuItems(), parent) {}
