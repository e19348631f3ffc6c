#include "dialogs/commands/FontChoiceLists.h"

#include "dialogs/commands/GuitarChordTable.h"
#include "platform/MusicFonts.h"
#include "platform/ProgramFaces.h"

#include <QStringList>

namespace {

constexpr int kUnitsPerPoint = 21;
constexpr int16_t kStyleNormal = 0;
constexpr int16_t kStyleBold = 1;
constexpr int16_t kStyleItalic = 2;
constexpr int kItalicRow = 1;
constexpr int kBoldRow = 2;
constexpr int kFontChoiceListsPoints[FontChoiceLists::kSizeRows] = {7, 9, 10, 12, 14, 18, 24, 36, 72};

} // namespace

void FontChoiceLists::FillFonts(ui::DialogControl list, bool musicFonts) {
    list.ResetContent();
    // The faces the program draws, whatever the host has installed: a list of
    // the host's families would offer faces that draw as others and, with a
    // document's face missing from it, choose another face for the document.
    QStringList families = ProgramFaces::DocumentFaces();
    // The program's own music fonts draw symbols, not letters: no text takes them.
    if (musicFonts) families << QString::fromLatin1(kMainMusicFace) << QString::fromLatin1(kSecondMusicFace);
    families.sort(Qt::CaseInsensitive);
    for (const QString& family : families)
        list.AddString(family);
}

void FontChoiceLists::AddFretFaces(ui::DialogControl list) {
    for (int face = 1; face <= GuitarChordTable::kFaces; ++face)
        list.AddString(QString::fromLatin1(GuitarChordTable::FaceName(face)));
}

void FontChoiceLists::FillStyles(ui::DialogControl list) {
    list.ResetContent();
    for (const char* style : {"Normal", "Italique", "Gras"})
        list.AddString(QString::fromUtf8(style));
}

void FontChoiceLists::FillSizes(ui::DialogControl list) {
    list.ResetContent();
    for (int points : kFontChoiceListsPoints)
        list.AddString(QString::number(points));
}

int FontChoiceLists::FontRow(ui::DialogControl list, const QString& face) {
    for (int row = 0; row < list.Count(); ++row)
        if (list.ItemText(row).compare(face, Qt::CaseInsensitive) == 0) return row;
    return 0;
}

int FontChoiceLists::StyleRow(int8_t style) {
    return style == kStyleItalic ? kItalicRow : style == kStyleBold ? kBoldRow : 0;
}

int16_t FontChoiceLists::StyleOfRow(int row) {
    return row == kItalicRow ? kStyleItalic : row == kBoldRow ? kStyleBold : kStyleNormal;
}

int FontChoiceLists::SizeRow(int32_t size) {
    const int32_t points = size / kUnitsPerPoint;
    for (int row = 0; row < kSizeRows; ++row)
        if (kFontChoiceListsPoints[row] == points) return row;
    return kDefaultSizeRow;
}

int16_t FontChoiceLists::SizeOfRow(int row) {
    return int16_t(kFontChoiceListsPoints[row >= 0 && row < kSizeRows ? row : kDefaultSizeRow] *
                   kUnitsPerPoint);
}
