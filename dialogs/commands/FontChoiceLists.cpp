#include "dialogs/commands/FontChoiceLists.h"

#include "platform/MusicFonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

constexpr int kUnitsPerPoint = 21;
constexpr int16_t kStyleNormal = 0;
constexpr int16_t kStyleBold = 1;
constexpr int16_t kStyleItalic = 2;
constexpr int kItalicRow = 1;
constexpr int kBoldRow = 2;
constexpr int kFontChoiceListsPoints[FontChoiceLists::kSizeRows] = {7, 9, 10, 12, 14, 18, 24, 36, 72};

// The face alone: a family that several foundries make is listed as
// "Family [Foundry]", and a document font names the face only.
QString FamilyName(const QString& listed) {
    const qsizetype foundry = listed.indexOf(QStringLiteral(" ["));
    return foundry < 0 ? listed : listed.left(foundry);
}

} // namespace

void FontChoiceLists::FillFonts(ui::DialogControl list, bool musicFonts) {
    list.ResetContent();
    QStringList families;
    // The program's own music fonts draw symbols, not letters: no text takes them.
    const QStringList music{QString::fromLatin1(kMainMusicFace), QString::fromLatin1(kSecondMusicFace)};
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isSmoothlyScalable(family) && !QFontDatabase::isPrivateFamily(family) &&
            (musicFonts || !music.contains(family)))
            families.append(FamilyName(family));
    families.removeDuplicates();
    families.sort(Qt::CaseInsensitive);
    for (const QString& family : families)
        list.AddString(family);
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
