#pragma once

#include <QSize>

#include <string>

// A picture of a dialog without a pressed form.
constexpr int kNoPressedForm = -1;

// Draws `recipe` (PictureRecipe) in a cell of `cell` pixels at the screen's
// pixel ratio, in black, and registers it as image resource `id`; with a
// `pressedId`, also registers the pressed form, drawn in the highlight ink.
void RegisterRecipePicture(int id, const std::string& recipe, QSize cell, int pressedId = kNoPressedForm);
