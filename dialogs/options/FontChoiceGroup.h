#pragma once

#include "dialogs/commands/FontChoiceLists.h"

#include <cstdint>
#include <string>

class ZunaFont;

namespace ui {
class Dialog;
struct DialogTemplate;
} // namespace ui

// The three font lists of FontChoiceLists ("Police:", "Style:", "Taille:"),
// the music fonts among the families, in a dialog that keeps the three chosen positions: set from the current
// font when the lists are filled, changed by the user's choices. A face that is not installed is listed last
// as "<face> (non installée)" and a size that is not one of the list's as its points, both chosen: confirming
// without choosing another entry keeps the document's face and size. Sizes are kept as 21 times the points,
// styles as 0 normal, 1 bold, 2 italic.
class FontChoiceGroup {
public:
    // The ids of the font, style and size lists; listens to the user's choices.
    FontChoiceGroup(ui::Dialog& dialog, int fontList, int styleList, int sizeList);

    // Adds the labelled lists to a laid-out template, from the row on, in the box.
    static void AddControls(ui::DialogTemplate& t, int row, int fontList, int styleList, int sizeList,
                            const char* fontLabel = "Police:", int box = 0);

    // The font the lists will show (its face, style and size are copied).
    void SetFont(const ZunaFont* font);
    // Fills the three lists and selects the current font's entries.
    void Fill();

    // The face name of the chosen family (Windows-1252 bytes), of the first
    // family when none is chosen; empty when the system has none.
    std::string FontName() const;
    // 0 normal, 1 bold, 2 italic.
    int16_t Style() const;
    // 21 times the chosen point size.
    int16_t Size() const;

private:
    ui::Dialog& _dialog;
    int _fontList;
    int _styleList;
    int _sizeList;
    std::string _face;
    int _style = 0;
    int32_t _size = 0;
    int _fontIndex = -1;
    int _styleIndex = 0;
    int _sizeIndex = FontChoiceLists::kDefaultSizeRow;
    // The rows added for the current face and size, -1 when they are listed.
    int _unlistedFaceRow = -1;
    int _unlistedSizeRow = -1;
};
