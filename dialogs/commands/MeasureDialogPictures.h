#pragma once

// The pictures of the measure command dialogs, drawn from recipes
// (PictureRecipe) at the screen's pixel ratio and registered as image
// resources under their ids; each picture has a released and a pressed
// form, the pressed one drawn in the highlight ink. Each dialog registers
// its own when it is built.

// The released picture of each; the pressed one has the next id.
constexpr int kPictureBarlineSingle = 210;
constexpr int kPictureBarlineRepeatEnd = 212;
constexpr int kPictureBarlineFinal = 214;
constexpr int kPictureBarlineDouble = 216;
constexpr int kPictureBarlineDashed = 218;
constexpr int kPictureBarlineNone = 220;
constexpr int kPictureFormatEachStaff = 154;
constexpr int kPictureFormatThrough = 156;
constexpr int kPictureFormatBetween = 158;
constexpr int kPictureCommonTime = 175;
constexpr int kPictureCutTime = 177;
constexpr int kPictureMeterFirstFigured = 179; // 4/4, then 3/4 .. 6/8 two ids apart
constexpr int kPictureKeyNone = 352;

// The bar-line kinds (single, repeat end, final, double, dashed, none) and
// the bar-line formats (on each staff, through both staves, only between them).
void RegisterBarlinePictures();

// The key signatures on a treble staff, one picture each (no pressed form):
// 352 none, 358 .. 363 two to seven sharps, 364 .. 370 seven down to one
// flat, 371 one sharp.
void RegisterKeySignaturePictures();
// The bitmap of a key (-7 .. +7, sharps positive); 352 for any other key.
int KeySignaturePicture(int key);

// The meters: common time, cut time, 4/4, 3/4, 2/4, 4/8, 3/8, 2/8, 12/8,
// 9/8 and 6/8.
void RegisterMeterPictures();
