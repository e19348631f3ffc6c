#include "dialogs/options/FontChoiceGroup.h"

#include "model/marks/ZunaFont.h"
#include "platform/gdi/Windows1252.h"
#include "platform/ui/Dialog.h"

#include <QFontDatabase>

namespace {

constexpr int kPointsToSize = 21;
constexpr int kPoints[FontChoiceGroup::kSizes] = {7, 9, 10, 12, 14, 18, 24, 36, 72};
// The size entry of any other point size: "9".
constexpr int kFallbackSizeIndex = 1;
const char* const kStyleNames[FontChoiceGroup::kStyles] = {"Normal", "Italique", "Gras"};
// Style bytes, and the entry of each ("Italique" is style 2, "Gras" style 1).
constexpr int kNormal = 0;
constexpr int kBold = 1;
constexpr int kItalic = 2;
constexpr int kItalicEntry = 1;
constexpr int kBoldEntry = 2;

} // namespace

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
    fonts.ResetContent();
    // Outline families only, as the drawing port's fonts are.
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    for (const QString& family : families)
        if (QFontDatabase::isSmoothlyScalable(family) && !QFontDatabase::isBitmapScalable(family))
            fonts.AddString(family);
    for (const char* name : kStyleNames)
        _dialog.Item(_styleList).AddString(QString::fromUtf8(name));
    for (int points : kPoints)
        _dialog.Item(_sizeList).AddString(QString::number(points));
    // The positions shown are the positions kept: OK without a choice stores
    // what the lists show.
    _fontIndex = 0;
    const QString face = gdi::TextFromWindows1252(_face.c_str());
    for (int i = 0; i < fonts.Count(); ++i)
        if (fonts.ItemText(i) == face) _fontIndex = i;
    if (fonts.Count() == 0) _fontIndex = -1;
    _styleIndex = StyleIndex(_style);
    _sizeIndex = SizeIndex(_size);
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
    return StyleOfIndex(_styleIndex);
}

int16_t FontChoiceGroup::Size() const {
    return SizeOfIndex(_sizeIndex);
}

int FontChoiceGroup::StyleIndex(int style) {
    return style == kItalic ? kItalicEntry : style == kBold ? kBoldEntry : 0;
}

int FontChoiceGroup::SizeIndex(int32_t size) {
    const int32_t points = size / kPointsToSize;
    for (int i = 0; i < kSizes; ++i)
        if (kPoints[i] == points) return i;
    return kFallbackSizeIndex;
}

int16_t FontChoiceGroup::StyleOfIndex(int index) {
    return int16_t(index == kItalicEntry ? kItalic : index == kBoldEntry ? kBold : kNormal);
}

int16_t FontChoiceGroup::SizeOfIndex(int index) {
    const int entry = index >= 0 && index < kSizes ? index : kFallbackSizeIndex;
    return int16_t(kPoints[entry] * kPointsToSize);
}
