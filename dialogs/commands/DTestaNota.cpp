/*
 * Edits the custom note head's character and font, holding the character as a single Windows-1252
 * byte. The constructor takes both from the document's NotePref record, OnInitDialog then shows
 * them, and each change of the character field is converted back to a byte. Font, style and size
 * are left to the FontChoiceGroup, which works on the three lists of this dialog.
 */
#include "dialogs/commands/DTestaNota.h"

#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/gdi/Windows1252.h"

#include <string>

namespace {

using ui::ControlKind;
using DInDTestaNota = DTestaNota;

constexpr int kDTestaNotaBox = 2001;
// Width of the character field, dialog units.
constexpr int kDTestaNotaFieldWidth = 24;

ui::DialogTemplate NoteHeadTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = DInDTestaNota::kTemplate, .caption = "Tête de note", .laidOut = true};
    t.controls = {
        {.id = kDTestaNotaBox, .kind = ControlKind::GroupBox, .text = "Caractère de tête de note", .cell = {0, 0}},
        {.kind = ControlKind::Static, .text = "Police:", .cell = {0, 0}, .box = kDTestaNotaBox},
        {.id = DInDTestaNota::kFontList, .kind = ControlKind::ComboBox, .cell = {0, 1, 1, 3}, .box = kDTestaNotaBox},
        {.kind = ControlKind::Static, .text = "Style:", .cell = {1, 0}, .box = kDTestaNotaBox},
        {.id = DInDTestaNota::kStyleList, .kind = ControlKind::ComboBox, .cell = {1, 1}, .box = kDTestaNotaBox},
        {.kind = ControlKind::Static, .text = "Taille:", .cell = {1, 2}, .box = kDTestaNotaBox},
        {.id = DInDTestaNota::kSizeList, .kind = ControlKind::ComboBox, .cell = {1, 3}, .box = kDTestaNotaBox},
        {.id = DInDTestaNota::kCharacterField, .kind = ControlKind::Edit, .rect = {0, 0, kDTestaNotaFieldWidth, 0}, .cell = {2, 0}, .box = kDTestaNotaBox},
        {.kind = ControlKind::Static, .text = "caractère sélectionné", .cell = {2, 1, 1, 3}, .box = kDTestaNotaBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    };
    // clang-format on
    return t;
}

} // namespace

DTestaNota::DTestaNota(Document* document, QWidget* parent)
    : ui::Dialog(NoteHeadTemplate(), parent), _font(*this, kFontList, kStyleList, kSizeList) {
    // Without a record, _character stays 0 and the font group keeps the font it started with.
    if (const NotePref* record = DocumentPreferencesRel::Get<NotePref>(document)) {
        _character = record->GetHeadCharacter();
        _font.SetFont(record->GetHeadFont());
    }
    // The text is converted before its first byte is taken, so an accented letter still fits: "é"
    // is the one byte 0xE9, kept as 233. Typing "ab" keeps "a".
    OnNotify(kCharacterField, ui::Notification::Changed, [this] {
        const std::string bytes = gdi::TextToWindows1252(ItemText(kCharacterField));
        _character = bytes.empty() ? 0 : static_cast<uint8_t>(bytes.front());
    });
}

bool DTestaNota::OnInitDialog() {
    _font.Fill();
    // The closing zero makes the single byte a C string. A _character of 0 therefore gives an
    // empty string, and the field opens empty.
    const char text[] = {static_cast<char>(_character), '\0'};
    SetItemText(kCharacterField, gdi::TextFromWindows1252(text));
    return true;
}
