/*
 * Parses a recipe once and renders it in black and, if a pressed id is given, a second time in the
 * pressed ink.
 */
#include "dialogs/commands/RecipePictures.h"

#include "platform/ui/ResourceImages.h"
#include "resources/PictureRecipe.h"

#include <QColor>
#include <QGuiApplication>

namespace {
const QColor kRecipePicturesInk(Qt::black);
const QColor kPressedInk(QColor(0x10, 0x48, 0xb0));
} // namespace

void RegisterRecipePicture(int id, const std::string& recipe, QSize cell, int pressedId) {
    const PictureRecipe picture(recipe.c_str());
    // Without a QGuiApplication there is no ratio to ask for, so 1 is used.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1;
    ui::ResourceImages::RegisterImage(id, picture.Render(cell, ratio, kRecipePicturesInk));
    if (pressedId != kNoPressedForm)
        ui::ResourceImages::RegisterImage(pressedId, picture.Render(cell, ratio, kPressedInk, true));
}
