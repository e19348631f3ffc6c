/*
 * Carries a font and a text from a document record into the dialog's controls and back. The
 * constructor turns them into members and connects the handlers, OnInitDialog fills the lists and
 * selects the matching rows, and the handlers then keep the members in step with the user's
 * changes. The Chosen methods turn those members back into the record's form.
 */
#include "dialogs/commands/TextFontDialog.h"

#include "dialogs/commands/FontChoiceLists.h"
#include "model/marks/ZunaFont.h"
#include "platform/gdi/Windows1252.h"

namespace {

using ui::ControlKind;
using FInTextFontDialog = FontChoiceLists;

constexpr const char* kTextFontDialogNoText = " ";
constexpr const char* kLineBreak = "\r\n";
constexpr int kTextFontDialogColumns = 4;

} // namespace

ui::DialogTemplate TextFontDialog::Template(int id, const char* caption,
                                            const std::vector<ui::ControlTemplate>& more) {
    // clang-format off
    ui::DialogTemplate t{.id = id, .caption = caption, .controls = {
        {.id = kTextField, .kind = ControlKind::MultiLineEdit, .cell = {0, 0, 1, kTextFontDialogColumns}},
        {.kind = ControlKind::Static, .text = "Police:", .cell = {1, 0}},
        {.id = FInTextFontDialog::kFontList, .kind = ControlKind::ComboBox, .style = ui::kSorted, .cell = {1, 1, 1, kTextFontDialogColumns - 1}},
        {.kind = ControlKind::Static, .text = "Style:", .cell = {2, 0}},
        {.id = FInTextFontDialog::kStyleList, .kind = ControlKind::ComboBox, .cell = {2, 1}},
        {.kind = ControlKind::Static, .text = "Taille:", .cell = {2, 2}},
        {.id = FInTextFontDialog::kSizeList, .kind = ControlKind::ComboBox, .cell = {2, 3}},
    }, .laidOut = true};
    // clang-format on
    t.controls.insert(t.controls.end(), more.begin(), more.end());
    // OK and Cancel come after the caller's controls, so they stay last whatever the dialog adds.
    t.controls.push_back({.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"});
    t.controls.push_back({.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"});
    return t;
}

// Without a font the face stays empty and the style and size stay 0; OnInitDialog looks up the
// rows from these values.
TextFontDialog::TextFontDialog(const ui::DialogTemplate& dialogTemplate, const ZunaFont* font,
                               std::string_view text, QWidget* parent)
    : ui::Dialog(dialogTemplate, parent) {
    if (font) {
        const std::string face(font->GetFace());
        _face = gdi::TextFromWindows1252(face.c_str(), int(face.size()));
        _fontStyle = font->GetStyle();
        _fontSize = font->GetSize();
    }
    // A single blank leaves the member empty, and ChosenText turns an empty member back into the
    // blank.
    if (text != kTextFontDialogNoText) {
        // The cut is made on the record's bytes before conversion; Windows-1252 has one byte per
        // character, so no character is split.
        const std::string bytes(text.substr(0, kMaxTextLength));
        _text = gdi::TextFromWindows1252(bytes.c_str(), int(bytes.size()));
    }
    for (int list :
         {FInTextFontDialog::kFontList, FInTextFontDialog::kStyleList, FInTextFontDialog::kSizeList})
        OnNotify(list, ui::Notification::SelectionChanged, [this, list] {
            // Keeping the row in a member lets ChosenStyle and ChosenSize work without asking the
            // controls.
            const int row = Item(list).CurSel();
            (list == FInTextFontDialog::kFontList    ? _fontRow
             : list == FInTextFontDialog::kStyleList ? _styleRow
                                                     : _sizeRow) = row;
        });
    OnNotify(kTextField, ui::Notification::Changed,
             [this] { _text = ItemText(kTextField).left(kMaxTextLength); });
}

bool TextFontDialog::OnInitDialog() {
    QString shown = _text;
    // Only the shown copy gets plain line feeds; the member is left as it was read.
    shown.replace(QString::fromLatin1(kLineBreak), QStringLiteral("\n"));
    SetItemText(kTextField, shown);
    FInTextFontDialog::FillFonts(Item(FInTextFontDialog::kFontList));
    // The fret faces are installed faces like the others: a guitar chord left
    // in the record shows its face and keeps it when the dialog is confirmed.
    FInTextFontDialog::AddFretFaces(Item(FInTextFontDialog::kFontList));
    FInTextFontDialog::FillStyles(Item(FInTextFontDialog::kStyleList));
    FInTextFontDialog::FillSizes(Item(FInTextFontDialog::kSizeList));
    // The rows are looked up only after both calls that add faces: the font list is sorted, so a
    // face added later could move the others.
    _fontRow = FInTextFontDialog::FontRow(Item(FInTextFontDialog::kFontList), _face);
    _styleRow = FInTextFontDialog::StyleRow(_fontStyle);
    _sizeRow = FInTextFontDialog::SizeRow(_fontSize);
    Item(FInTextFontDialog::kFontList).SetCurSel(_fontRow);
    Item(FInTextFontDialog::kStyleList).SetCurSel(_styleRow);
    Item(FInTextFontDialog::kSizeList).SetCurSel(_sizeRow);
    return true;
}

std::string TextFontDialog::ChosenFontName() {
    ui::DialogControl list = Item(FInTextFontDialog::kFontList);
    // A negative row, meaning no selection, falls back to the first face in the list.
    const QString face = list.Count() ? list.ItemText(_fontRow >= 0 ? _fontRow : 0) : _face;
    return gdi::TextToWindows1252(face);
}

int16_t TextFontDialog::ChosenStyle() const {
    return FInTextFontDialog::StyleOfRow(_styleRow);
}

int16_t TextFontDialog::ChosenSize() const {
    return FInTextFontDialog::SizeOfRow(_sizeRow);
}

std::string TextFontDialog::ChosenText() const {
    if (_text.isEmpty()) return kTextFontDialogNoText;
    QString text = _text;
    // Line ends are first brought to a plain line feed. Without this step the next one would turn
    // an existing "\r\n" into "\r\r\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n"), QString::fromLatin1(kLineBreak));
    return gdi::TextToWindows1252(text);
}
