#include "dialogs/options/FontChoiceGroup.h"

#include "dialogs/commands/FontChoiceLists.h"
#include "model/marks/ZunaFont.h"
#include "platform/gdi/Windows1252.h"
#include "platform/ui/Dialog.h"

FontChoiceGroup::FontChoiceGroup(ui::Dialog& dialog, int fontList, int styleList, int sizeList)
    : _dialog(dialog), _fontList(fontList), _styleList(styleList), _sizeList(sizeList) {
    dialog.OnNotify(fontList, ui::Notification::SelectionChanged,
                    [this] { _fontIndex = _dialog.Item(_fontList).CurSel(); });
    dialog.OnNotify(styleList, ui::Notification::SelectionChanged,
                    [this] { _styleIndex = _dialog.Item(_styleList).CurSel(); });
    dialog.OnNotify(sizeList, ui::Notification::SelectionChanged,
                    [this] { _sizeIndex = _dialog.Item(_sizeList).CurSel(); });
}

void FontChoiceGroup::SetFont(const ZunaFont* font) {
    if (!font) return;
    _face = std::string(font->GetFace());
    _style = font->GetStyle();
    _size = font->GetSize();
}

void FontChoiceGroup::Fill() {
    ui::DialogControl fonts = _dialog.Item(_fontList);
    FontChoiceLists::FillFonts(fonts, true);
    FontChoiceLists::FillStyles(_dialog.Item(_styleList));
    FontChoiceLists::FillSizes(_dialog.Item(_sizeList));
    // The positions shown are the positions kept: OK without a choice stores
    // what the lists show.
    _fontIndex =
        fonts.Count() == 0 ? -1 : FontChoiceLists::FontRow(fonts, gdi::TextFromWindows1252(_face.c_str()));
    _styleIndex = FontChoiceLists::StyleRow(int8_t(_style));
    _sizeIndex = FontChoiceLists::SizeRow(_size);
    fonts.SetCurSel(_fontIndex);
    _dialog.Item(_styleList).SetCurSel(_styleIndex);
    _dialog.Item(_sizeList).SetCurSel(_sizeIndex);
}

std::string FontChoiceGroup::FontName() const {
    ui::DialogControl fonts = _dialog.Item(_fontList);
    if (fonts.Count() == 0) return std::string();
    const int index = _fontIndex >= 0 && _fontIndex < fonts.Count() ? _fontIndex : 0;
    return gdi::TextToWindows1252(fonts.ItemText(index));
}

int16_t FontChoiceGroup::Style() const {
    return FontChoiceLists::StyleOfRow(_styleIndex);
}

int16_t FontChoiceGroup::Size() const {
    return FontChoiceLists::SizeOfRow(_sizeIndex);
}
