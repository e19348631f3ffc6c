#include "app/MenuLineaSpeciale.h"

#include "resources/CommandIds.h"
#include "resources/PictureIds.h"

namespace {

// The plain line shows the solid line's pictures; the ends follow in the
// commands' order, each with its normal and its lit picture.
std::vector<LinePopupMenu::Item> SpecialLineItems() {
    std::vector<LinePopupMenu::Item> items = {
        {kCmdSpecialLineFirst, kLinePictureSolid, kLinePictureSolidLit}};
    for (int i = 1; i <= kCmdSpecialLineLast - kCmdSpecialLineFirst; ++i) {
        const int picture = kLinePictureSpecialFirst + 2 * (i - 1);
        items.push_back({kCmdSpecialLineFirst + i, picture, picture + 1});
    }
    return items;
}

} // namespace

MenuLineaSpeciale::MenuLineaSpeciale(QWidget* parent) : LinePopupMenu(SpecialLineItems(), parent) {}
