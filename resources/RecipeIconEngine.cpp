/*
 * Draws one shared recipe for a QIcon, either straight into the given painter or into a new
 * pixmap, in black or, for the Disabled mode, in grey.
 */
#include "resources/RecipeIconEngine.h"

#include <QPainter>
#include <QPixmap>

namespace {
const QColor kRecipeIconEngineInk(Qt::black);
const QColor kDisabledInk(128, 128, 128);
} // namespace

RecipeIconEngine::RecipeIconEngine(std::shared_ptr<const PictureRecipe> recipe)
    : _recipe(std::move(recipe)) {}

void RecipeIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) {
    const bool disabled = mode == QIcon::Disabled;
    // The flag is passed as `monochrome` too, so that coloured strokes also turn grey.
    _recipe->Paint(*painter, rect, disabled ? kDisabledInk : kRecipeIconEngineInk, disabled);
}

QPixmap RecipeIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return scaledPixmap(size, mode, state, 1);
}

QPixmap RecipeIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) {
    const bool disabled = mode == QIcon::Disabled;
    return QPixmap::fromImage(
        _recipe->Render(size, scale, disabled ? kDisabledInk : kRecipeIconEngineInk, disabled));
}

QIconEngine* RecipeIconEngine::clone() const {
    // The copy shares the recipe; the caller owns the new engine.
    return new RecipeIconEngine(_recipe);
}
