/*
 * Builds the recipes of the warning sign, the page orientations and the staff connections, and
 * registers them through RegisterRecipePicture. The connection recipes are joined from fragments:
 * the frame and two staves come first, followed by the line, bracket or brace the kind needs. Each
 * added fragment begins with a semicolon that separates it from the command before it, so
 * fragments can be appended in turn. Only the connections get a pressed form.
 */
#include "dialogs/commands/ScoreDialogPictures.h"

#include "dialogs/commands/RecipePictures.h"

#include <string>

namespace {

constexpr QSize kWarningCell(36, 36);
constexpr QSize kPageCell(32, 32);
constexpr QSize kConnectionCell(48, 72);

// Recipes are in hundredths of a line space, y growing downwards.
constexpr int kScoreDialogPicturesLineSpace = 100;
constexpr int kScoreDialogPicturesStaffLines = 5;
// The stroke width of the staff lines; the staff's extent is set by its left and right ends, 120
// and 420.
constexpr int kStaffWidth = 18;
// The two staves of a connection picture: their top lines and their ends.
constexpr int kUpperTop = 0;
constexpr int kScoreDialogPicturesLowerTop = 700;
// Five lines enclose four spaces of 100, so this must change together with the line count or the
// line space.
constexpr int kScoreDialogPicturesStaffHeight = 400;
constexpr int kScoreDialogPicturesStaffLeft = 120;
constexpr int kScoreDialogPicturesStaffRight = 420;

std::string StrInScoreDialogPictures(int value) {
    return std::to_string(value);
}

// Draws one horizontal stroke per line, downwards from top: 700 gives lines at y 700, 800, 900,
// 1000 and 1100.
std::string StaffInScoreDialogPictures(int top) {
    std::string recipe = "; w " + StrInScoreDialogPictures(kStaffWidth) + "; s";
    for (int line = 0; line < kScoreDialogPicturesStaffLines; ++line) {
        const int y = top + line * kScoreDialogPicturesLineSpace;
        recipe += " M " + StrInScoreDialogPictures(kScoreDialogPicturesStaffLeft) + " " +
                  StrInScoreDialogPictures(y) + " L " +
                  StrInScoreDialogPictures(kScoreDialogPicturesStaffRight) + " " +
                  StrInScoreDialogPictures(y);
    }
    return recipe;
}

// These strings are built at start-up in the order written, so the frame must stay above kStaves,
// which reads it. Code that runs during the static initialisation of another source file cannot
// rely on them yet.
const std::string kConnectionFrame = "b -20 -60 460 1220";
const std::string kStaves = kConnectionFrame + StaffInScoreDialogPictures(kUpperTop) +
                            StaffInScoreDialogPictures(kScoreDialogPicturesLowerTop);
const int kBottom = kScoreDialogPicturesLowerTop + kScoreDialogPicturesStaffHeight;
// With the lower staff at 700 and 400 high, the bottom is 1100 and the middle 550.
const int kMiddle = (kUpperTop + kBottom) / 2;

// The plain line at the staves' left edge.
std::string LineInScoreDialogPictures() {
    return "; w 28; s M " + StrInScoreDialogPictures(kScoreDialogPicturesStaffLeft) + " " +
           StrInScoreDialogPictures(kUpperTop) + " L " +
           StrInScoreDialogPictures(kScoreDialogPicturesStaffLeft) + " " + StrInScoreDialogPictures(kBottom);
}

// A brace left of the staves, its point towards the left at mid-height.
std::string BraceInScoreDialogPictures(int x) {
    // Half the brace's width. For x = 60 the first curve runs from (100, 0) to the point at (20,
    // 550), and the second mirrors it down to (100, 1100), which keeps the brace clear of the
    // staves' edge at 120.
    const int w = 40;
    return "; w 30; s M " + StrInScoreDialogPictures(x + w) + " " + StrInScoreDialogPictures(kUpperTop) +
           " C " + StrInScoreDialogPictures(x - w) + " " + StrInScoreDialogPictures(kUpperTop + 100) + " " +
           StrInScoreDialogPictures(x + w) + " " + StrInScoreDialogPictures(kMiddle - 150) + " " +
           StrInScoreDialogPictures(x - w) + " " + StrInScoreDialogPictures(kMiddle) + " C " +
           StrInScoreDialogPictures(x + w) + " " + StrInScoreDialogPictures(kMiddle + 150) + " " +
           StrInScoreDialogPictures(x - w) + " " + StrInScoreDialogPictures(kBottom - 100) + " " +
           StrInScoreDialogPictures(x + w) + " " + StrInScoreDialogPictures(kBottom);
}

// A bracket: a thick line with hooks turned towards the staves.
std::string Bracket(int x) {
    // The bar is 30 wide and reaches 40 beyond the staves at both ends, from y -40 to 1140, where
    // the hooks start. For x = 60 the hooks end at x 170, over the staves' left edge.
    return "; f R " + StrInScoreDialogPictures(x) + " " + StrInScoreDialogPictures(kUpperTop - 40) + " 30 " +
           StrInScoreDialogPictures(kBottom - kUpperTop + 80) + "; w 26; s M " + StrInScoreDialogPictures(x) +
           " " + StrInScoreDialogPictures(kUpperTop - 40) + " Q " + StrInScoreDialogPictures(x + 60) + " " +
           StrInScoreDialogPictures(kUpperTop - 40) + " " + StrInScoreDialogPictures(x + 110) + " " +
           StrInScoreDialogPictures(kUpperTop - 110) + " M " + StrInScoreDialogPictures(x) + " " +
           StrInScoreDialogPictures(kBottom + 40) + " Q " + StrInScoreDialogPictures(x + 60) + " " +
           StrInScoreDialogPictures(kBottom + 40) + " " + StrInScoreDialogPictures(x + 110) + " " +
           StrInScoreDialogPictures(kBottom + 110);
}

// The pressed form takes the next id, so a picture that has one needs that id kept free.
void RegisterInScoreDialogPictures(int id, const std::string& recipe, QSize cell, bool pressedForm) {
    RegisterRecipePicture(id, recipe, cell, pressedForm ? id + 1 : kNoPressedForm);
}

} // namespace

// The order matters: the yellow fill comes first, and the black outline and mark are painted over
// it. The mark's bar runs from x 185 to 215, centred under the tip at 200.
void RegisterWarningPicture() {
    // A yellow triangle with a black exclamation mark.
    RegisterInScoreDialogPictures(
        kPictureWarning,
        "b -10 -10 420 380; c #f0c000; f M 200 0 L 400 360 L 0 360 Z; c #000000; w 14; s M 200 0 L 400 "
        "360 L 0 360 Z; f R 185 100 30 160 E 200 310 20 20",
        kWarningCell, false);
}

void RegisterPageOrientationPictures() {
    // A sheet with a folded corner and a few lines of music.
    RegisterInScoreDialogPictures(
        kPicturePageUpright,
        "b -20 -20 340 440; w 16; s M 0 0 L 220 0 L 300 80 L 300 400 L 0 400 Z M 220 0 L 220 80 L 300 "
        "80; w 10; s M 50 140 L 250 140 M 50 200 L 250 200 M 50 260 L 250 260 M 50 320 L 250 320",
        kPageCell, false);
    // The sheet's sides are swapped, 400 by 300 instead of 300 by 400, with the same fold of 80.
    // Both frames leave a margin of 20 around the sheet.
    RegisterInScoreDialogPictures(
        kPicturePageAcross,
        "b -20 -20 440 340; w 16; s M 0 0 L 320 0 L 400 80 L 400 300 L 0 300 Z M 320 0 L 320 80 L 400 "
        "80; w 10; s M 50 130 L 350 130 M 50 180 L 350 180 M 50 230 L 350 230",
        kPageCell, false);
}

void RegisterConnectionPictures() {
    RegisterInScoreDialogPictures(kPictureConnectLine, kStaves + LineInScoreDialogPictures(), kConnectionCell,
                                  true);
    RegisterInScoreDialogPictures(kPictureConnectBrace,
                                  kStaves + LineInScoreDialogPictures() + BraceInScoreDialogPictures(60),
                                  kConnectionCell, true);
    RegisterInScoreDialogPictures(kPictureConnectBracket, kStaves + LineInScoreDialogPictures() + Bracket(60),
                                  kConnectionCell, true);
    // The bracket moves left to make room: its bar covers x -10 to 20, and the brace at 75 spans
    // 35 to 115, between the bar and the line at 120.
    RegisterInScoreDialogPictures(kPictureConnectBracketBrace,
                                  kStaves + LineInScoreDialogPictures() + Bracket(-10) +
                                      BraceInScoreDialogPictures(75),
                                  kConnectionCell, true);
    // Leaves out even the left-edge line that the other four kinds share.
    RegisterInScoreDialogPictures(kPictureConnectNone, kStaves, kConnectionCell, true);
}
