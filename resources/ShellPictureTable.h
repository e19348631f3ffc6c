#pragma once

#include <QPoint>
#include <QSize>

#include <string>
#include <vector>

// The cells the pictures are drawn for: the palettes' buttons (the clef
// palette's are tall, the text palette's wide), the main tool bar's and the
// graphics palette's buttons, the icons, the cursors and the line menus' items.
enum class PictureCell { Palette, Clef, Text, Toolbar, Graphics, Icon, Cursor, MenuLine };

// One picture of the shell: its id (a button's command id, or the resource id
// of an icon, a cursor or a menu picture), its cell, its French tooltip, the
// glyph name of the symbol the button inserts (empty for a button that inserts
// none) and its recipe (PictureRecipe).
struct ShellPicture {
    int id;
    PictureCell cell;
    std::string toolTip;
    std::string itemGlyph;
    std::string recipe;
};

// Every picture that the tool bars, palettes, user buttons, cursors and line
// menus show.
class ShellPictureTable {
public:
    static const std::vector<ShellPicture>& All();
    static const ShellPicture* Find(int id);
    static QSize CellSize(PictureCell cell);
    // The hot spot of a cursor picture, in its cell.
    static QPoint HotSpot(int cursorId);
};
