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

// A picture of the table as read from its recipe, with the image drawn for
// the cells registered as images (cursors, menu lines and icons).
struct ReadShellPicture {
    std::shared_ptr<const PictureRecipe> recipe;
    QImage drawn;
};

QImage DrawnImage(const PictureRecipe& recipe, PictureCell kind, qreal ratio) {
    const QSize cell = ShellPictureTable::CellSize(kind);
    switch (kind) {
    case PictureCell::Cursor:
        return CursorImage(recipe, cell);
    case PictureCell::MenuLine:
    case PictureCell::Icon:
        return recipe.Render(cell, ratio, kShellPicturesInk);
    default:
        return {};
    }
}

// The table's pictures, read and drawn once a run: reading a recipe looks up
// the outline of every glyph it draws in the music fonts, which cost more
// than the rest of the registration. A read recipe and a drawn image do not
// change, so every application object a run starts shares them. Read again
// while a recipe is invalid (read before the glyph lookup was installed), and
// drawn again for another device-pixel ratio.
const std::vector<ReadShellPicture>& TablePictures(qreal ratio) {
    static std::vector<ReadShellPicture> pictures;
    static qreal drawnRatio = 0;
    const auto invalid = [](const ReadShellPicture& picture) { return !picture.recipe->IsValid(); };
    if (pictures.empty() || drawnRatio != ratio || std::any_of(pictures.begin(), pictures.end(), invalid)) {
        pictures.clear();
        for (const ShellPicture& picture : ShellPictureTable::All()) {
            auto recipe = std::make_shared<const PictureRecipe>(picture.recipe.c_str());
            QImage drawn = DrawnImage(*recipe, picture.cell, ratio);
            pictures.push_back({std::move(recipe), std::move(drawn)});
        }
        drawnRatio = ratio;
    }
    return pictures;
}

} // namespace

void RegisterShellPictures() {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1;
    std::map<int, ShownInShellPictures>& shown = ShownPictures();
    shown.clear();
    const std::vector<ReadShellPicture>& read = TablePictures(ratio);
    const std::vector<ShellPicture>& table = ShellPictureTable::All();
    for (size_t index = 0; index < table.size(); ++index) {
        const ShellPicture& picture = table[index];
        const ReadShellPicture& readPicture = read[index];
        switch (picture.cell) {
        case PictureCell::Cursor:
            ui::ResourceImages::RegisterCursor(picture.id, readPicture.drawn,
                                               ShellPictureTable::HotSpot(picture.id));
            continue;
        case PictureCell::MenuLine:
            ui::ResourceImages::RegisterImage(picture.id, readPicture.drawn);
            continue;
        case PictureCell::Icon:
            ui::ResourceImages::RegisterImage(picture.id, readPicture.drawn);
            break;
        default:
            break;
        }
        const QIcon icon(new RecipeIconEngine(readPicture.recipe));
        shown[picture.id] = {
            readPicture.recipe,
            {icon, ShellPictureTable::CellSize(picture.cell), QString::fromStdString(picture.toolTip)}};
    }
    ui::ButtonPictures::Install([](int id) -> std::optional<ui::ButtonPicture> {
        const std::map<int, ShownInShellPictures>& pictures = ShownPictures();
        auto it = pictures.find(id);
        if (it == pictures.end()) return std::nullopt;
        return it->second.button;
    });
}
