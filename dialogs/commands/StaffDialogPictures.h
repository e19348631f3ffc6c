#pragma once

#include "dialogs/commands/ScoreDialogPictures.h"

// The pictures of the staff kinds, shown by the staff dialogs and the
// new-document wizard, drawn from recipes (PictureRecipe) at the screen's
// pixel ratio and registered as image resources under their ids: one staff, a
// double staff, a staff over a double staff, a double staff over a staff, a
// staff struck out, a staff of three lines. The warning icon of the dialogs
// that destroy data is kPictureWarning (ScoreDialogPictures). Each dialog
// registers the pictures when it is built.
constexpr int kPictureStaffSimple = 133;
constexpr int kPictureStaffDouble = 135;
constexpr int kPictureStaffVoice = 136;
constexpr int kPictureStaffOrgan = 137;
constexpr int kPictureStaffDelete = 138;
constexpr int kPictureStaffCustom = 139;

namespace ui {
class DialogControl;
}

void RegisterStaffDialogPictures();
// A picture button shows its picture at the picture's own size.
void ShowPictureWhole(ui::DialogControl button);
