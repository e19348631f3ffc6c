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
// The orientations of tab "C" and the connections of tab "B" are the
// pictures of the page layout and staff settings dialogs (ScoreDialogPictures).

void RegisterStaffKindPictures();
