#include "resources/ShellPictures.h"

#include "platform/ui/ButtonPictures.h"
#include "platform/ui/ResourceImages.h"
#include "resources/PictureRecipe.h"
#include "resources/RecipeIconEngine.h"
#include "resources/ShellPictureTable.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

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

using SharedRecipes = std::vector<std::shared_ptr<const PictureRecipe>>;

// The table's recipes, read once a run: reading one looks up the outline of
// every glyph it draws in the music fonts, which cost more than drawing the
// pictures a start-up draws. A read recipe does not change, so every window,
// and every application object a run starts, draws from the same ones. Read
// again while one is invalid (read before the glyph lookup was installed).
const SharedRecipes& TableRecipes() {
    static SharedRecipes recipes;
    const auto invalid = [](const std::shared_ptr<const PictureRecipe>& recipe) {
        return !recipe->IsValid();
    };
    if (recipes.empty() || std::any_of(recipes.begin(), recipes.end(), invalid)) {
        recipes.clear();
        for (const ShellPicture& picture : ShellPictureTable::All())
            recipes.push_back(std::make_shared<const PictureRecipe>(picture.recipe.c_str()));
    }
    return recipes;
}

} // namespace

void RegisterShellPictures() {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1;
    std::map<int, ShownInShellPictures>& shown = ShownPictures();
    shown.clear();
    const SharedRecipes& recipes = TableRecipes();
    const std::vector<ShellPicture>& table = ShellPictureTable::All();
    for (size_t index = 0; index < table.size(); ++index) {
        const ShellPicture& picture = table[index];
        const std::shared_ptr<const PictureRecipe>& recipe = recipes[index];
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
