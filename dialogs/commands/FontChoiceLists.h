#pragma once

#include "platform/ui/DialogControl.h"

#include <QString>

#include <cstdint>

// The three lists by which a dialog chooses a text font: the face names the
// program draws with faces of its own (platform/ProgramFaces.h, sorted), the
// styles "Normal", "Italique", "Gras"
// (style codes 0, 2, 1 of a document font) and the sizes 7 to 72 points
// (font-size units of 21 to the point). Rows and values convert both ways;
// a value off a list gives its default row ("Normal", "9").
class FontChoiceLists {
public:
    static constexpr int kFontList = 1031;
    static constexpr int kStyleList = 1032;
    static constexpr int kSizeList = 1033;
    static constexpr int kSizeRows = 9;
    static constexpr int kDefaultSizeRow = 1;

    // Empties and fills the lists; the music fonts are listed only for a
    // choice of glyphs, as the note heads are.
    static void FillFonts(ui::DialogControl list, bool musicFonts = false);
    // Adds the fret faces of the guitar chord diagrams, which a text takes
    // when the guitar chord dialog leaves a diagram in the text record.
    static void AddFretFaces(ui::DialogControl list);
    static void FillStyles(ui::DialogControl list);
    static void FillSizes(ui::DialogControl list);
    // The row whose text is the face, whole and without regard to case; 0 when none is.
    static int FontRow(ui::DialogControl list, const QString& face);

    static int StyleRow(int8_t style);
    static int16_t StyleOfRow(int row);
    static int SizeRow(int32_t size);
    static int16_t SizeOfRow(int row);
};
