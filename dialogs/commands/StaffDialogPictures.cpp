/*
 * Builds each staff picture as a recipe string and registers it under its id. The helpers return
 * pieces of recipe text for a staff, a joining line and a brace, and RegisterStaffDialogPictures
 * places them by the staff tops and joins them behind a shared opening piece. A picture has room
 * for three staves, so a lone staff takes the middle place. ShowPictureWhole works on the button
 * alone and needs its icon to be set already.
 */
#include "dialogs/commands/StaffDialogPictures.h"

#include "dialogs/commands/RecipePictures.h"
#include "platform/ui/DialogControl.h"

#include <QAbstractButton>
#include <QIcon>

#include <string>

namespace {

// Recipes are in hundredths of a line space, y growing downwards.
constexpr int kStaffDialogPicturesLineSpace = 100;
// Four line spaces, the distance from the first to the last line of a five-line staff. It must
// follow the line space, since the staff tops and the ends of lines and braces are worked out from
// it.
constexpr int kStaffDialogPicturesStaffHeight = 400;
constexpr int kStaffDialogPicturesStaffLineWidth = 16;
constexpr int kGap = 300; // between the staves of a picture
// Leaves room on the left for the brace, whose points lie between x 10 and x 110 with its default
// position.
constexpr int kStaffDialogPicturesStaffLeft = 120;
constexpr int kStaffDialogPicturesStaffRight = 700;

constexpr QSize kStaffCell(36, 44);

std::string StrInStaffDialogPictures(int value) {
    return std::to_string(value);
}

// A staff of `lines` lines with its top line at y.
std::string StaffInStaffDialogPictures(int top, int lines = 5) {
    std::string recipe = "w " + StrInStaffDialogPictures(kStaffDialogPicturesStaffLineWidth) + "; s";
    // Five lines from top 700 lie at y 700, 800, 900, 1000 and 1100; three lines stop at 900.
    for (int line = 0; line < lines; ++line)
        recipe += " M " + StrInStaffDialogPictures(kStaffDialogPicturesStaffLeft) + " " +
                  StrInStaffDialogPictures(top + line * kStaffDialogPicturesLineSpace) + " L " +
                  StrInStaffDialogPictures(kStaffDialogPicturesStaffRight) + " " +
                  StrInStaffDialogPictures(top + line * kStaffDialogPicturesLineSpace);
    return recipe;
}

// The top of the n-th staff of a picture.
int TopInStaffDialogPictures(int n) {
    // A step is 400 + 300 = 700, so staves 0, 1 and 2 start at 0, 700 and 1400.
    return n * (kStaffDialogPicturesStaffHeight + kGap);
}

// Unlike the staff piece, this one brings its own leading "; " and is appended directly. It also
// sets its own width, so the staff's width of 16 does not carry over to it.
std::string LineInStaffDialogPictures(int top, int bottom, int x = kStaffDialogPicturesStaffLeft) {
    return "; w 20; s M " + StrInStaffDialogPictures(x) + " " + StrInStaffDialogPictures(top) + " L " +
           StrInStaffDialogPictures(x) + " " + StrInStaffDialogPictures(bottom);
}

// A brace left of the staves from top to bottom.
std::string BraceInStaffDialogPictures(int top, int bottom, int x = 60) {
    // With top 0 and bottom 1100 the middle is 550. The curve starts at (110, 0), passes (60,
    // 275), comes to its tip at (10, 550) and returns through (60, 825) to (110, 1100). Both
    // halves share the control point (85, 550), which makes the tip sharp.
    const int middle = (top + bottom) / 2;
    const int bulge = 50;
    return "; w 22; s M " + StrInStaffDialogPictures(x + bulge) + " " + StrInStaffDialogPictures(top) +
           " Q " + StrInStaffDialogPictures(x - bulge) + " " + StrInStaffDialogPictures(top) + " " +
           StrInStaffDialogPictures(x) + " " + StrInStaffDialogPictures((top + middle) / 2) + " Q " +
           StrInStaffDialogPictures(x + bulge / 2) + " " + StrInStaffDialogPictures(middle) + " " +
           StrInStaffDialogPictures(x - bulge) + " " + StrInStaffDialogPictures(middle) + " Q " +
           StrInStaffDialogPictures(x + bulge / 2) + " " + StrInStaffDialogPictures(middle) + " " +
           StrInStaffDialogPictures(x) + " " + StrInStaffDialogPictures((middle + bottom) / 2) + " Q " +
           StrInStaffDialogPictures(x - bulge) + " " + StrInStaffDialogPictures(bottom) + " " +
           StrInStaffDialogPictures(x + bulge) + " " + StrInStaffDialogPictures(bottom);
}

void RegisterInStaffDialogPictures(int id, const std::string& recipe) {
    RegisterRecipePicture(id, recipe, kStaffCell);
}

} // namespace

void RegisterStaffDialogPictures() {
    // Despite its name this is the opening piece of every picture here: "b -100 -150 900 2300; ",
    // as the place after the third staff is at 2100. It ends in "; ", so the first staff follows
    // it directly.
    const std::string one =
        "b -100 -150 900 " + StrInStaffDialogPictures(TopInStaffDialogPictures(3) + 200) + "; ";
    // The last line of the second staff, 700 + 400 = 1100; for the third staff it is 1400 + 400 =
    // 1800.
    const int twoBottom = TopInStaffDialogPictures(1) + kStaffDialogPicturesStaffHeight;
    const int threeBottom = TopInStaffDialogPictures(2) + kStaffDialogPicturesStaffHeight;
    RegisterInStaffDialogPictures(kPictureStaffSimple,
                                  one + StaffInStaffDialogPictures(TopInStaffDialogPictures(1)));
    RegisterInStaffDialogPictures(
        kPictureStaffDouble,
        one + StaffInStaffDialogPictures(0) + "; " + StaffInStaffDialogPictures(TopInStaffDialogPictures(1)) +
            LineInStaffDialogPictures(0, twoBottom) + BraceInStaffDialogPictures(0, twoBottom));
    // The line joins all three staves, 0 to 1800, while the brace takes only the lower two, 700 to
    // 1800.
    RegisterInStaffDialogPictures(kPictureStaffVoice,
                                  one + StaffInStaffDialogPictures(0) + "; " +
                                      StaffInStaffDialogPictures(TopInStaffDialogPictures(1)) + "; " +
                                      StaffInStaffDialogPictures(TopInStaffDialogPictures(2)) +
                                      LineInStaffDialogPictures(0, threeBottom) +
                                      BraceInStaffDialogPictures(TopInStaffDialogPictures(1), threeBottom));
    // The same three staves and line, but the brace takes the upper two, 0 to 1100.
    RegisterInStaffDialogPictures(
        kPictureStaffOrgan,
        one + StaffInStaffDialogPictures(0) + "; " + StaffInStaffDialogPictures(TopInStaffDialogPictures(1)) +
            "; " + StaffInStaffDialogPictures(TopInStaffDialogPictures(2)) +
            LineInStaffDialogPictures(0, threeBottom) + BraceInStaffDialogPictures(0, twoBottom));
    // The strokes of the cross run between y 550 and y 1250, 150 beyond the staff at each end.
    // Their width and colour come after the staff in the recipe, so the staff is drawn without
    // them.
    RegisterInStaffDialogPictures(
        kPictureStaffDelete,
        one + StaffInStaffDialogPictures(TopInStaffDialogPictures(1)) + "; w 40; c #c01010; s M 150 " +
            StrInStaffDialogPictures(TopInStaffDialogPictures(1) - 150) + " L 670 " +
            StrInStaffDialogPictures(TopInStaffDialogPictures(1) + kStaffDialogPicturesStaffHeight + 150) +
            " M 670 " + StrInStaffDialogPictures(TopInStaffDialogPictures(1) - 150) + " L 150 " +
            StrInStaffDialogPictures(TopInStaffDialogPictures(1) + kStaffDialogPicturesStaffHeight + 150));
    RegisterInStaffDialogPictures(
        kPictureStaffCustom, one + StaffInStaffDialogPictures(TopInStaffDialogPictures(1), 3) + "; t 380 " +
                                 StrInStaffDialogPictures(TopInStaffDialogPictures(2) + 200) + " 300 ?");
}

void ShowPictureWhole(ui::DialogControl button) {
    // The cast gives null for a widget that is not a button, and the function then does nothing,
    // as it does for a button without an icon.
    auto* widget = qobject_cast<QAbstractButton*>(button.Widget());
    if (widget && !widget->icon().isNull())
        widget->setIconSize(widget->icon().availableSizes().value(0, widget->iconSize()));
}
