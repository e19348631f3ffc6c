#include "dialogs/commands/MeasureDialogPictures.h"

#include "dialogs/commands/RecipePictures.h"

#include <string>

namespace {

// Recipes are in hundredths of a line space, y growing downwards; a staff's
// bottom line lies at y = 0 and its top line at -400.
constexpr int kMeasureDialogPicturesStaffHeight = 400;
constexpr int kMeasureDialogPicturesLineSpace = 100;
constexpr int kMeasureDialogPicturesStaffLines = 5;

// Picture sizes in pixels: a bar-line kind, a format (two staves), a key, a meter.
constexpr QSize kBarlineCell(40, 52);
constexpr QSize kFormatCell(40, 64);
constexpr QSize kKeyCell(140, 114);
constexpr QSize kMeterCell(34, 44);

std::string StrInMeasureDialogPictures(int value) {
    return std::to_string(value);
}

// Stroke widths: of staff lines and thin bar lines; the format pictures,
// drawn smaller, use wider strokes.
constexpr int kMeasureDialogPicturesStaffLineWidth = 8;
constexpr int kBarLineWidth = 12;
constexpr int kFormatStaffLineWidth = 18;
constexpr int kFormatBarLineWidth = 28;

// The five lines of a staff from x0 to x1, its bottom line at y.
std::string StaffInMeasureDialogPictures(int x0, int x1, int y = 0,
                                         int width = kMeasureDialogPicturesStaffLineWidth) {
    std::string recipe = "w " + StrInMeasureDialogPictures(width) + "; s";
    for (int line = 0; line < kMeasureDialogPicturesStaffLines; ++line)
        recipe += " M " + StrInMeasureDialogPictures(x0) + " " +
                  StrInMeasureDialogPictures(y - line * kMeasureDialogPicturesLineSpace) + " L " +
                  StrInMeasureDialogPictures(x1) + " " +
                  StrInMeasureDialogPictures(y - line * kMeasureDialogPicturesLineSpace);
    return recipe;
}

std::string ThinLine(int x, int top, int bottom, int width = kBarLineWidth) {
    return "; w " + StrInMeasureDialogPictures(width) + "; s M " + StrInMeasureDialogPictures(x) + " " +
           StrInMeasureDialogPictures(top) + " L " + StrInMeasureDialogPictures(x) + " " +
           StrInMeasureDialogPictures(bottom);
}

std::string ThickLine(int x) {
    return "; f R " + StrInMeasureDialogPictures(x) + " " +
           StrInMeasureDialogPictures(-kMeasureDialogPicturesStaffHeight) + " 36 " +
           StrInMeasureDialogPictures(kMeasureDialogPicturesStaffHeight);
}

std::string RepeatDots(int x) {
    return "; f E " + StrInMeasureDialogPictures(x) + " -150 20 20 E " + StrInMeasureDialogPictures(x) +
           " -250 20 20";
}

std::string DashedLine(int x) {
    std::string recipe = "; w " + StrInMeasureDialogPictures(kBarLineWidth) + "; s";
    for (int y = 0; y > -kMeasureDialogPicturesStaffHeight; y -= kMeasureDialogPicturesLineSpace)
        recipe += " M " + StrInMeasureDialogPictures(x) + " " + StrInMeasureDialogPictures(y) + " L " +
                  StrInMeasureDialogPictures(x) + " " +
                  StrInMeasureDialogPictures(y - kMeasureDialogPicturesLineSpace / 2);
    return recipe;
}

// Every picture of one kind shares its frame, so that all are drawn at one scale.
const std::string kBarlineFrame = "b -30 -470 340 540; ";
const std::string kFormatFrame = "b -40 -70 330 1240; ";

// The two staves of a format picture: the upper one's bottom line at 400, the
// lower one's at 1100, the gap between them from 400 to 700.
constexpr int kUpperBottom = 400;
constexpr int kMeasureDialogPicturesLowerTop = 700;
constexpr int kLowerBottom = 1100;
constexpr int kFormatBarX = 250;

void RegisterInMeasureDialogPictures(int id, const std::string& recipe, QSize cell) {
    RegisterRecipePicture(id, recipe, cell, id + 1);
}

// The key signatures' accidentals on a treble staff: the places of the
// sharps and of the flats, in order, as offsets from the bottom line.
constexpr int kSharpRow[7] = {-400, -250, -450, -300, -150, -350, -200};
constexpr int kFlatRow[7] = {-200, -350, -150, -300, -100, -250, -50};
// The bitmaps of the keys -7 .. +7.
constexpr int kKeyBitmaps[15] = {364, 365, 366, 367, 368, 369, 370, kPictureKeyNone,
                                 371, 358, 359, 360, 361, 362, 363};
constexpr int kMaxAccidentals = 7;
constexpr int kAccidentalStep = 100;
constexpr int kFirstAccidentalX = 330;

// The digits of the music font by their glyph names, and their advance.
const char* const kDigitNames[10] = {"zero",   "uno", "due",   "tre",  "quattro",
                                     "cinque", "sei", "sette", "otto", "nove"};
constexpr int kDigitAdvance = 76;
constexpr int kDigitRise = 52;

std::string Figures(int number, int y) {
    const std::string digits = StrInMeasureDialogPictures(number);
    std::string recipe;
    const int start = -kDigitAdvance * int(digits.size()) / 2;
    for (size_t i = 0; i < digits.size(); ++i)
        recipe += std::string(recipe.empty() ? "" : "; ") + "g " + kDigitNames[digits[i] - '0'] + " " +
                  StrInMeasureDialogPictures(start + kDigitAdvance * int(i)) + " " +
                  StrInMeasureDialogPictures(y);
    return recipe;
}

std::string MeterInMeasureDialogPictures(int numerator, int denominator) {
    return "b -80 -130 160 260; " + Figures(numerator, -kDigitRise) + "; " + Figures(denominator, kDigitRise);
}

// The common-time sign, an open C; the cut-time sign adds its vertical stroke.
const std::string kCommonTime =
    "b -80 -130 160 260; w 26; s M 45 -55 C 30 -85 -55 -95 -55 0 C -55 95 30 85 45 55";
const std::string kCutTime = kCommonTime + "; w 12; s M 0 -125 L 0 125";

} // namespace

void RegisterBarlinePictures() {
    const int end = 260;
    const std::string staff = kBarlineFrame + StaffInMeasureDialogPictures(0, end);
    RegisterInMeasureDialogPictures(
        kPictureBarlineSingle, staff + ThinLine(end, 0, -kMeasureDialogPicturesStaffHeight), kBarlineCell);
    RegisterInMeasureDialogPictures(
        kPictureBarlineRepeatEnd,
        kBarlineFrame + StaffInMeasureDialogPictures(0, end + 20) + RepeatDots(190) +
            ThinLine(230, 0, -kMeasureDialogPicturesStaffHeight) + ThickLine(end - 6),
        kBarlineCell);
    RegisterInMeasureDialogPictures(kPictureBarlineFinal,
                                    kBarlineFrame + StaffInMeasureDialogPictures(0, end + 20) +
                                        ThinLine(230, 0, -kMeasureDialogPicturesStaffHeight) +
                                        ThickLine(end - 6),
                                    kBarlineCell);
    RegisterInMeasureDialogPictures(kPictureBarlineDouble,
                                    staff + ThinLine(225, 0, -kMeasureDialogPicturesStaffHeight) +
                                        ThinLine(end, 0, -kMeasureDialogPicturesStaffHeight),
                                    kBarlineCell);
    RegisterInMeasureDialogPictures(kPictureBarlineDashed, staff + DashedLine(end), kBarlineCell);
    RegisterInMeasureDialogPictures(kPictureBarlineNone, staff, kBarlineCell);

    const std::string staves =
        kFormatFrame + StaffInMeasureDialogPictures(0, kFormatBarX, kUpperBottom, kFormatStaffLineWidth) +
        "; " + StaffInMeasureDialogPictures(0, kFormatBarX, kLowerBottom, kFormatStaffLineWidth);
    const int w = kFormatBarLineWidth;
    RegisterInMeasureDialogPictures(kPictureFormatThrough, staves + ThinLine(kFormatBarX, 0, kLowerBottom, w),
                                    kFormatCell);
    RegisterInMeasureDialogPictures(
        kPictureFormatEachStaff,
        staves + ThinLine(kFormatBarX, 0, kUpperBottom, w) +
            ThinLine(kFormatBarX, kMeasureDialogPicturesLowerTop, kLowerBottom, w),
        kFormatCell);
    RegisterInMeasureDialogPictures(
        kPictureFormatBetween,
        staves + ThinLine(kFormatBarX, kUpperBottom, kMeasureDialogPicturesLowerTop, w), kFormatCell);
}

void RegisterKeySignaturePictures() {
    for (int key = -kMaxAccidentals; key <= kMaxAccidentals; ++key) {
        std::string recipe =
            "b -20 -640 1080 880; " + StaffInMeasureDialogPictures(0, 1060) + "; g ChiaveSol 40 -100";
        for (int i = 0; i < (key < 0 ? -key : key); ++i)
            recipe += "; g " + std::string(key > 0 ? "#d" : "#b") + " " +
                      StrInMeasureDialogPictures(kFirstAccidentalX + kAccidentalStep * i) + " " +
                      StrInMeasureDialogPictures(key > 0 ? kSharpRow[i] : kFlatRow[i]);
        RegisterRecipePicture(KeySignaturePicture(key), recipe, kKeyCell);
    }
}

int KeySignaturePicture(int key) {
    return key >= -kMaxAccidentals && key <= kMaxAccidentals ? kKeyBitmaps[key + kMaxAccidentals]
                                                             : kPictureKeyNone;
}

void RegisterMeterPictures() {
    RegisterInMeasureDialogPictures(kPictureCommonTime, kCommonTime, kMeterCell);
    RegisterInMeasureDialogPictures(kPictureCutTime, kCutTime, kMeterCell);
    const struct {
        int numerator, denominator;
    } meters[] = {{4, 4}, {3, 4}, {2, 4}, {4, 8}, {3, 8}, {2, 8}, {12, 8}, {9, 8}, {6, 8}};
    int id = kPictureMeterFirstFigured;
    for (const auto& meter : meters) {
        RegisterInMeasureDialogPictures(id, MeterInMeasureDialogPictures(meter.numerator, meter.denominator),
                                        kMeterCell);
        id += 2;
    }
}
