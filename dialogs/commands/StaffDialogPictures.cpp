#include "dialogs/commands/StaffDialogPictures.h"

#include "dialogs/commands/RecipePictures.h"
#include "platform/ui/DialogControl.h"

#include <QAbstractButton>
#include <QIcon>

#include <string>

namespace {

// Recipes are in hundredths of a line space, y growing downwards.
constexpr int kLineSpace = 100;
constexpr int kStaffHeight = 400;
constexpr int kStaffLineWidth = 16;
constexpr int kGap = 300; // between the staves of a picture
constexpr int kStaffLeft = 120;
constexpr int kStaffRight = 700;

constexpr QSize kStaffCell(36, 44);

std::string Str(int value) {
    return std::to_string(value);
}

// A staff of `lines` lines with its top line at y.
std::string Staff(int top, int lines = 5) {
    std::string recipe = "w " + Str(kStaffLineWidth) + "; s";
    for (int line = 0; line < lines; ++line)
        recipe += " M " + Str(kStaffLeft) + " " + Str(top + line * kLineSpace) + " L " + Str(kStaffRight) +
                  " " + Str(top + line * kLineSpace);
    return recipe;
}

// The top of the n-th staff of a picture.
int Top(int n) {
    return n * (kStaffHeight + kGap);
}

std::string Line(int top, int bottom, int x = kStaffLeft) {
    return "; w 20; s M " + Str(x) + " " + Str(top) + " L " + Str(x) + " " + Str(bottom);
}

// A brace left of the staves from top to bottom.
std::string Brace(int top, int bottom, int x = 60) {
    const int middle = (top + bottom) / 2;
    const int bulge = 50;
    return "; w 22; s M " + Str(x + bulge) + " " + Str(top) + " Q " + Str(x - bulge) + " " + Str(top) + " " +
           Str(x) + " " + Str((top + middle) / 2) + " Q " + Str(x + bulge / 2) + " " + Str(middle) + " " +
           Str(x - bulge) + " " + Str(middle) + " Q " + Str(x + bulge / 2) + " " + Str(middle) + " " +
           Str(x) + " " + Str((middle + bottom) / 2) + " Q " + Str(x - bulge) + " " + Str(bottom) + " " +
           Str(x + bulge) + " " + Str(bottom);
}

void Register(int id, const std::string& recipe) {
    RegisterRecipePicture(id, recipe, kStaffCell);
}

} // namespace

void RegisterStaffDialogPictures() {
    const std::string one = "b -100 -150 900 " + Str(Top(3) + 200) + "; ";
    const int twoBottom = Top(1) + kStaffHeight;
    const int threeBottom = Top(2) + kStaffHeight;
    Register(kPictureStaffSimple, one + Staff(Top(1)));
    Register(kPictureStaffDouble,
             one + Staff(0) + "; " + Staff(Top(1)) + Line(0, twoBottom) + Brace(0, twoBottom));
    Register(kPictureStaffVoice, one + Staff(0) + "; " + Staff(Top(1)) + "; " + Staff(Top(2)) +
                                     Line(0, threeBottom) + Brace(Top(1), threeBottom));
    Register(kPictureStaffOrgan, one + Staff(0) + "; " + Staff(Top(1)) + "; " + Staff(Top(2)) +
                                     Line(0, threeBottom) + Brace(0, twoBottom));
    Register(kPictureStaffDelete, one + Staff(Top(1)) + "; w 40; c #c01010; s M 150 " + Str(Top(1) - 150) +
                                      " L 670 " + Str(Top(1) + kStaffHeight + 150) + " M 670 " +
                                      Str(Top(1) - 150) + " L 150 " + Str(Top(1) + kStaffHeight + 150));
    Register(kPictureStaffCustom, one + Staff(Top(1), 3) + "; t 380 " + Str(Top(2) + 200) + " 300 ?");
}

void ShowPictureWhole(ui::DialogControl button) {
    auto* widget = qobject_cast<QAbstractButton*>(button.Widget());
    if (widget && !widget->icon().isNull())
        widget->setIconSize(widget->icon().availableSizes().value(0, widget->iconSize()));
}
