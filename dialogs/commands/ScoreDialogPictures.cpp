#include "dialogs/commands/ScoreDialogPictures.h"

#include "dialogs/commands/RecipePictures.h"

#include <string>

namespace {

constexpr QSize kWarningCell(36, 36);
constexpr QSize kPageCell(32, 32);
constexpr QSize kConnectionCell(48, 72);

// Recipes are in hundredths of a line space, y growing downwards.
constexpr int kLineSpace = 100;
constexpr int kStaffLines = 5;
constexpr int kStaffWidth = 18;
// The two staves of a connection picture: their top lines and their ends.
constexpr int kUpperTop = 0;
constexpr int kLowerTop = 700;
constexpr int kStaffHeight = 400;
constexpr int kStaffLeft = 120;
constexpr int kStaffRight = 420;

std::string Str(int value) {
    return std::to_string(value);
}

std::string Staff(int top) {
    std::string recipe = "; w " + Str(kStaffWidth) + "; s";
    for (int line = 0; line < kStaffLines; ++line) {
        const int y = top + line * kLineSpace;
        recipe += " M " + Str(kStaffLeft) + " " + Str(y) + " L " + Str(kStaffRight) + " " + Str(y);
    }
    return recipe;
}

const std::string kConnectionFrame = "b -20 -60 460 1220";
const std::string kStaves = kConnectionFrame + Staff(kUpperTop) + Staff(kLowerTop);
const int kBottom = kLowerTop + kStaffHeight;
const int kMiddle = (kUpperTop + kBottom) / 2;

// The plain line at the staves' left edge.
std::string Line() {
    return "; w 28; s M " + Str(kStaffLeft) + " " + Str(kUpperTop) + " L " + Str(kStaffLeft) + " " +
           Str(kBottom);
}

// A brace left of the staves, its point towards the left at mid-height.
std::string Brace(int x) {
    const int w = 40;
    return "; w 30; s M " + Str(x + w) + " " + Str(kUpperTop) + " C " + Str(x - w) + " " +
           Str(kUpperTop + 100) + " " + Str(x + w) + " " + Str(kMiddle - 150) + " " + Str(x - w) + " " +
           Str(kMiddle) + " C " + Str(x + w) + " " + Str(kMiddle + 150) + " " + Str(x - w) + " " +
           Str(kBottom - 100) + " " + Str(x + w) + " " + Str(kBottom);
}

// A bracket: a thick line with hooks turned towards the staves.
std::string Bracket(int x) {
    return "; f R " + Str(x) + " " + Str(kUpperTop - 40) + " 30 " + Str(kBottom - kUpperTop + 80) +
           "; w 26; s M " + Str(x) + " " + Str(kUpperTop - 40) + " Q " + Str(x + 60) + " " +
           Str(kUpperTop - 40) + " " + Str(x + 110) + " " + Str(kUpperTop - 110) + " M " + Str(x) + " " +
           Str(kBottom + 40) + " Q " + Str(x + 60) + " " + Str(kBottom + 40) + " " + Str(x + 110) + " " +
           Str(kBottom + 110);
}

void Register(int id, const std::string& recipe, QSize cell, bool pressedForm) {
    RegisterRecipePicture(id, recipe, cell, pressedForm ? id + 1 : kNoPressedForm);
}

} // namespace

void RegisterWarningPicture() {
    // A yellow triangle with a black exclamation mark.
    Register(kPictureWarning,
             "b -10 -10 420 380; c #f0c000; f M 200 0 L 400 360 L 0 360 Z; c #000000; w 14; s M 200 0 L 400 "
             "360 L 0 360 Z; f R 185 100 30 160 E 200 310 20 20",
             kWarningCell, false);
}

void RegisterPageOrientationPictures() {
    // A sheet with a folded corner and a few lines of music.
    Register(kPicturePageUpright,
             "b -20 -20 340 440; w 16; s M 0 0 L 220 0 L 300 80 L 300 400 L 0 400 Z M 220 0 L 220 80 L 300 "
             "80; w 10; s M 50 140 L 250 140 M 50 200 L 250 200 M 50 260 L 250 260 M 50 320 L 250 320",
             kPageCell, false);
    Register(kPicturePageAcross,
             "b -20 -20 440 340; w 16; s M 0 0 L 320 0 L 400 80 L 400 300 L 0 300 Z M 320 0 L 320 80 L 400 "
             "80; w 10; s M 50 130 L 350 130 M 50 180 L 350 180 M 50 230 L 350 230",
             kPageCell, false);
}

void RegisterConnectionPictures() {
    Register(kPictureConnectLine, kStaves + Line(), kConnectionCell, true);
    Register(kPictureConnectBrace, kStaves + Line() + Brace(60), kConnectionCell, true);
    Register(kPictureConnectBracket, kStaves + Line() + Bracket(60), kConnectionCell, true);
    Register(kPictureConnectBracketBrace, kStaves + Line() + Bracket(-10) + Brace(75), kConnectionCell, true);
    Register(kPictureConnectNone, kStaves, kConnectionCell, true);
}
