#pragma once

#include "platform/ui/Dialog.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ZunaFont;

// What the text and lyrics dialogs share: a text field of several lines
// across the top and, below it, the font, style and size lists
// (FontChoiceLists), opened on a font and a text of a document record. A
// record's text of one blank means no text and shows as an empty field; the
// field keeps at most 254 characters. The results are read as the record
// stores them: the face, style code and size of the chosen rows, and the text
// in Windows-1252 bytes with carriage return and line feed between lines, a
// single blank for an empty field.
class TextFontDialog : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTextField = 1013;
    static constexpr int kMaxTextLength = 254;

    bool OnInitDialog() override;

    // The controls of the text field and the lists, the lists on rows 1 and 2
    // of the dialog's grid, followed by the dialog's own controls.
    static ui::DialogTemplate Template(int id, const char* caption,
                                       const std::vector<ui::ControlTemplate>& more);

protected:
    TextFontDialog(const ui::DialogTemplate& dialogTemplate, const ZunaFont* font, std::string_view text,
                   QWidget* parent);

    // The chosen face; the record's own when no font is installed.
    std::string ChosenFontName();
    int16_t ChosenStyle() const;
    int16_t ChosenSize() const;
    std::string ChosenText() const;

private:
    QString _face;
    int8_t _fontStyle = 0;
    int32_t _fontSize = 0;
    int _fontRow = 0;
    int _styleRow = 0;
    int _sizeRow = 0;
    QString _text;
};
