#include "resources/ShellPictures.h"

#include "platform/ui/ButtonPictures.h"
#include "platform/ui/ResourceImages.h"
#include "resources/PictureRecipe.h"
#include "resources/RecipeIconEngine.h"
#include "resources/ShellPictureTable.h"

#include <QGuiApplication>
#include <QPainter>

#include <map>
#include <memory>

namespace {

const QColor kShellPicturesInk(Qt::black);
const QColor kHalo(Qt::white);

// A cursor keeps a white rim around its black ink, so that it shows on the
// page's black staff lines as well as on white paper.
QImage CursorImage(const PictureRecipe& recipe, QSize cell) {
    const QImage ink = recipe.Render(cell, 1, kShellPicturesInk);
    const QImage halo = recipe.Render(cell, 1, kHalo, true);
    QImage image(cell, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            painter.drawImage(QPoint(dx, dy), halo);
    painter.drawImage(QPoint(0, 0), ink);
    return image;
}

struct ShownInShellPictures {
    std::shared_ptr<const PictureRecipe> recipe;
    ui::ButtonPicture button;
};

std::map<int, ShownInShellPictures>& ShownPictures() {
    static std::map<int, ShownInShellPictures> shown;
    return shown;
}

} // namespace

void RegisterShellPictures() {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1;
    std::map<int, ShownInShellPictures>& shown = ShownPictures();
    shown.clear();
    for (const ShellPicture& picture : ShellPictureTable::All()) {
        auto recipe = std::make_shared<const PictureRecipe>(picture.recipe.c_str());
        const QSize cell = ShellPictureTable::CellSize(picture.cell);
        switch (picture.cell) {
        case PictureCell::Cursor:
            ui::ResourceImages::RegisterCursor(picture.id, CursorImage(*recipe, cell),
                                               ShellPictureTable::HotSpot(picture.id));
            continue;
        case PictureCell::MenuLine:
            ui::ResourceImages::RegisterImage(picture.id, recipe->Render(cell, ratio, kShellPicturesInk));
            continue;
        case PictureCell::Icon:
            ui::ResourceImages::RegisterImage(picture.id, recipe->Render(cell, ratio, kShellPicturesInk));
            break;
        default:
            break;
        }
        const QIcon icon(new RecipeIconEngine(recipe));
        shown[picture.id] = {recipe, {icon, cell, QString::fromStdString(picture.toolTip)}};
    }
    ui::ButtonPictures::Install([](int id) -> std::optional<ui::ButtonPicture> {
        const std::map<int, ShownInShellPictures>& pictures = ShownPictures();
        auto it = pictures.find(id);
        if (it == pictures.end()) return std::nullopt;
        return it->second.button;
    });
}
