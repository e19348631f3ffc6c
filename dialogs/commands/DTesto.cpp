/*
 * Extends the shared text and font dialog with three radio buttons that say what the text is tied
 * to. The constructor hands the TextPref record's font and text to the base class and reduces the
 * stored kind to a known one; OnInitDialog shows it, and the radio handler reads later choices
 * back into _kind.
 */
#include "dialogs/commands/DTesto.h"

#include "model/structure/relations/DocumentPreferencesRel.h"

namespace {

using ui::ControlKind;
using DInDTesto = DTesto;

// The second row of buttons is counted from this one, so both move together.
constexpr int kTiedRow = 3;

TextPref* RecordOfInDTesto(Document* document) {
    return DocumentPreferencesRel::Get<TextPref>(document);
}

ui::DialogTemplate TextTemplate() {
    // clang-format off
    return TextFontDialog::Template(DInDTesto::kTemplate, "Insertion de texte", {
        {.id = DInDTesto::kOneStaff, .kind = ControlKind::RadioButton, .text = "Associer seulement à la portée sélectionnée", .style = ui::kGroup, .cell = {kTiedRow, 0, 1, 4}},
        {.id = DInDTesto::kAllStaves, .kind = ControlKind::RadioButton, .text = "Associer à toutes les portées", .cell = {kTiedRow + 1, 0, 1, 2}},
        {.id = DInDTesto::kPage, .kind = ControlKind::RadioButton, .text = "Associer à la page", .cell = {kTiedRow + 1, 2, 1, 2}},
    });
    // clang-format on
}

bool KnownKindInDTesto(int16_t kind) {
    return kind == TextPref::kAllStaves || kind == TextPref::kSelectedStaff || kind == TextPref::kPage;
}

} // namespace

DTesto::DTesto(Document* document, QWidget* parent)
    : TextFontDialog(TextTemplate(), RecordOfInDTesto(document)->GetFont(),
                     RecordOfInDTesto(document)->GetDefaultText(), parent) {
    const int16_t kind = RecordOfInDTesto(document)->GetTextKind();
    _kind = KnownKindInDTesto(kind) ? kind : TextPref::kAllStaves;
    // The ids 1019 to 1021 span all three buttons. The handler ignores the id it is given and asks
    // the buttons, with the page as the remaining case.
    OnRadioChoice(kAllStaves, kPage, [this](int) {
        _kind = IsItemChecked(kAllStaves)  ? TextPref::kAllStaves
                : IsItemChecked(kOneStaff) ? TextPref::kSelectedStaff
                                           : TextPref::kPage;
    });
}

bool DTesto::OnInitDialog() {
    TextFontDialog::OnInitDialog();
    // Exactly one of the three comparisons is true, because the constructor lets no other kind
    // into _kind.
    CheckItem(kAllStaves, _kind == TextPref::kAllStaves);
    CheckItem(kOneStaff, _kind == TextPref::kSelectedStaff);
    CheckItem(kPage, _kind == TextPref::kPage);
    return true;
}
