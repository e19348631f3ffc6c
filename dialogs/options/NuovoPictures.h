#pragma once

// The pictures of the new-document wizard's buttons, drawn from recipes
// (PictureRecipe) at the screen's pixel ratio and registered as image
// resources under their ids.

// The staff kinds of tab "A" (one picture each): one staff, a double staff,
// a staff over a double staff, a double staff over a staff, a staff struck
// out, a staff of three lines.
constexpr int kPictureStaffSimple = 133;
constexpr int kPictureStaffDouble = 135;
constexpr int kPictureStaffVoice = 136;
constexpr int kPictureStaffOrgan = 137;
constexpr int kPictureStaffDelete = 138;
constexpr int kPictureStaffCustom = 139;
// The orientations of tab "C": an upright and an across page.
constexpr int kPictureUpright = 140;
constexpr int kPictureAcross = 141;
// The connections of tab "B", released and (the next id) pressed: two staves
// joined by a line, a brace, a bracket, a bracket and a brace, and unjoined.
constexpr int kPictureJoinLine = 144;
constexpr int kPictureJoinBrace = 146;
constexpr int kPictureJoinBracket = 148;
constexpr int kPictureJoinBoth = 150;
constexpr int kPictureJoinNone = 152;

void RegisterStaffKindPictures();
void RegisterOrientationPictures();
void RegisterConnectionPictures();
