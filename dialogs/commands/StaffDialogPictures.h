#pragma once

// The pictures of the staff dialogs, drawn from recipes (PictureRecipe) at the
// screen's pixel ratio and registered as image resources under their ids:
// the arrangements of the staff buttons (a simple staff, a double staff
// joined by a brace, a staff above a double staff, a double staff above a
// staff, a staff of three lines) and the warning icon above the text of a
// dialog that destroys data. Each dialog registers them when it is built.
constexpr int kPictureStaffSimple = 133;
constexpr int kPictureStaffDouble = 135;
constexpr int kPictureStaffVoice = 136;
constexpr int kPictureStaffOrgan = 137;
constexpr int kPictureStaffCustom = 139;
constexpr int kPictureWarning = 170;

namespace ui {
class DialogControl;
}

void RegisterStaffDialogPictures();
// A picture button shows its picture at the picture's own size.
void ShowPictureWhole(ui::DialogControl button);
