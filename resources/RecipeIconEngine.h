#pragma once

#include "resources/PictureRecipe.h"

#include <QIconEngine>

#include <memory>

// Draws a picture recipe for a QIcon at whatever size and device-pixel ratio
// the icon is asked for, so that buttons stay crisp on any screen. A disabled
// icon is drawn in grey.
class RecipeIconEngine : public QIconEngine {
public:
    explicit RecipeIconEngine(std::shared_ptr<const PictureRecipe> recipe);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QIconEngine* clone() const override;

private:
    std::shared_ptr<const PictureRecipe> _recipe;
};
