/*
 * Fills a dialog's font, style and size lists, keeps the chosen row of each, and turns those rows
 * back into a face name, a style and a size. SetFont copies the current font, and Fill, called
 * after it, selects the matching rows. From then on the selection handlers update the rows. The
 * getters work from these kept rows, so a face or size that Fill had to append comes back exactly
 * as it was stored.
 */
#include "dialogs/options/FontChoiceGroup.h"

#include "dialogs/commands/FontChoiceLists.h"
#include "model/marks/ZunaFont.h"
#include "platform/gdi/Windows1252.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"

namespace {

constexpr int kFontUnitsPerPoint = 21;

// The row whose text is the face, whole and without regard to case; -1 when none is.
int ListedFaceRow(ui::DialogControl list, const QString& face) {
    for (int row = 0; row < list.Count(); ++row)
        if (list.ItemText(row).compare(face, Qt::CaseInsensitive) == 0) return row;
    return -1;
}

} // namespace

// The handlers capture this object, so it must stay alive and in place for as long as the dialog
// can notify them.
FontChoiceGroup::FontChoiceGroup(ui::Dialog& dialog, int fontList, int styleList, int sizeList)
    : _dialog(dialog), _fontList(fontList), _styleList(styleList), _sizeList(sizeList) {
    dialog.OnNotify(fontList, ui::Notification::SelectionChanged,
                    [this] { _fontIndex = _dialog.Item(_fontList).CurSel(); });
    dialog.OnNotify(styleList, ui::Notification::SelectionChanged,
                    [this] { _styleIndex = _dialog.Item(_styleList).CurSel(); });
    dialog.OnNotify(sizeList, ui::Notification::SelectionChanged,
                    [this] { _sizeIndex = _dialog.Item(_sizeList).CurSel(); });
}

// Takes two grid rows, so the next free one is row + 2. The ids must be those given to the
// constructor.
void FontChoiceGroup::AddControls(ui::DialogTemplate& t, int row, int fontList, int styleList, int sizeList,
                                  const char* fontLabel, int box) {
    using ui::ControlKind;
    t.controls.push_back({.kind = ControlKind::Static, .text = fontLabel, .cell = {row, 0}, .box = box});
    t.controls.push_back({.id = fontList, .kind = ControlKind::ComboBox, .cell = {row, 1, 1, 3}, .box = box});
    t.controls.push_back({.kind = ControlKind::Static, .text = "Style:", .cell = {row + 1, 0}, .box = box});
    t.controls.push_back({.id = styleList, .kind = ControlKind::ComboBox, .cell = {row + 1, 1}, .box = box});
    t.controls.push_back({.kind = ControlKind::Static, .text = "Taille:", .cell = {row + 1, 2}, .box = box});
    t.controls.push_back({.id = sizeList, .kind = ControlKind::ComboBox, .cell = {row + 1, 3}, .box = box});
}

// A null font leaves the values copied earlier. The lists change only at the next Fill.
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
    const QString face = gdi::TextFromWindows1252(_face.c_str());
    _fontIndex = ListedFaceRow(fonts, face);
    // Cleared on each fill, or a row left from an earlier one could make FontName return the old
    // face for another entry.
    _unlistedFaceRow = -1;
    if (_fontIndex < 0 && !_face.empty()) {
        // Kept as it is unless the user chooses an installed family.
        _unlistedFaceRow = fonts.AddString(face + QString::fromUtf8(" (non installée)"));
        _fontIndex = _unlistedFaceRow;
    }
    // Reached with -1 only when no face is set; an empty list keeps -1.
    if (_fontIndex < 0 && fonts.Count() > 0) _fontIndex = 0;
    _styleIndex = FontChoiceLists::StyleRow(int8_t(_style));
    _sizeIndex = FontChoiceLists::SizeRow(_size);
    _unlistedSizeRow = -1;
    // A size is unlisted when its row does not give the same size back. For example, 200 units are
    // 200 / 21 points and would be appended as "9.52".
    if (_size > 0 && _size <= INT16_MAX && FontChoiceLists::SizeOfRow(_sizeIndex) != _size) {
        ui::DialogControl sizes = _dialog.Item(_sizeList);
        _unlistedSizeRow = sizes.AddString(QString::number(double(_size) / kFontUnitsPerPoint, 'g', 3));
        _sizeIndex = _unlistedSizeRow;
    }
    fonts.SetCurSel(_fontIndex);
    _dialog.Item(_styleList).SetCurSel(_styleIndex);
    _dialog.Item(_sizeList).SetCurSel(_sizeIndex);
}

std::string FontChoiceGroup::FontName() const {
    ui::DialogControl fonts = _dialog.Item(_fontList);
    if (fonts.Count() == 0) return std::string();
    // The appended row's text carries a suffix, so the stored face is returned instead. The test
    // for >= 0 keeps two -1 values from matching.
    if (_fontIndex >= 0 && _fontIndex == _unlistedFaceRow) return _face;
    const int index = _fontIndex >= 0 && _fontIndex < fonts.Count() ? _fontIndex : 0;
    const QString chosen = fonts.ItemText(index);
    // The document's own family, spelled in another case, keeps the
    // document's spelling: choosing it again is no change of font.
    if (!_face.empty() && chosen.compare(gdi::TextFromWindows1252(_face.c_str()), Qt::CaseInsensitive) == 0)
        return _face;
    return gdi::TextToWindows1252(chosen);
}

int16_t FontChoiceGroup::Style() const {
    return FontChoiceLists::StyleOfRow(_styleIndex);
}

int16_t FontChoiceGroup::Size() const {
    // The cast loses nothing, because Fill appends a row only for sizes up to INT16_MAX.
    if (_sizeIndex >= 0 && _sizeIndex == _unlistedSizeRow) return int16_t(_size);
    return FontChoiceLists::SizeOfRow(_sizeIndex);
}
