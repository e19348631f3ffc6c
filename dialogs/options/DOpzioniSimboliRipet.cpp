/*
 * Shows two font choices, one for repeat endings and one for codas, inside a single group box. The
 * template creates the list controls, and each FontChoiceGroup member is bound to its three by id.
 * The constructor hands over the stored fonts, and InitControls later fills the lists.
 */
#include "dialogs/options/DOpzioniSimboliRipet.h"

#include "model/structure/preferences/RipetitionPref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

namespace {

using ui::ControlKind;
using DInDOpzioniSimboliRipet = DOpzioniSimboliRipet;

constexpr int kDOpzioniSimboliRipetAttributesBox = 2001;

ui::DialogTemplate RepeatOptionsTemplate() {
    ui::DialogTemplate t{.id = DInDOpzioniSimboliRipet::kTemplate,
                         .caption = "Configuration des répétitions",
                         .laidOut = true};
    t.controls.push_back({.id = kDOpzioniSimboliRipetAttributesBox,
                          .kind = ControlKind::GroupBox,
                          .text = "Attributs",
                          .cell = {0, 0}});
    // This group starts at grid row 0 and the next at row 2, which leaves two rows for each. The
    // ids given here must be the ones the matching member is constructed with.
    FontChoiceGroup::AddControls(t, 0, DInDOpzioniSimboliRipet::kEndingFontList,
                                 DInDOpzioniSimboliRipet::kEndingStyleList,
                                 DInDOpzioniSimboliRipet::kEndingSizeList,
                                 "Police pour les terminaisons:", kDOpzioniSimboliRipetAttributesBox);
    FontChoiceGroup::AddControls(
        t, 2, DInDOpzioniSimboliRipet::kCodaFontList, DInDOpzioniSimboliRipet::kCodaStyleList,
        DInDOpzioniSimboliRipet::kCodaSizeList, "Police pour les codas:", kDOpzioniSimboliRipetAttributesBox);
    t.controls.push_back({.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"});
    t.controls.push_back({.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"});
    return t;
}

} // namespace

DOpzioniSimboliRipet::DOpzioniSimboliRipet(Document* document, QWidget* parent)
    : OptionDialog(RepeatOptionsTemplate(), parent),
      _endingFont(*this, kEndingFontList, kEndingStyleList, kEndingSizeList),
      _codaFont(*this, kCodaFontList, kCodaStyleList, kCodaSizeList) {
    // A null document skips the lookup, and a document without the record is treated alike: no
    // font is set on either group.
    if (auto* record = document ? DocumentPreferencesRel::Get<RipetitionPref>(document) : nullptr) {
        _endingFont.SetFont(record->GetEndingFont());
        _codaFont.SetFont(record->GetCodaFont());
    }
}

// The stored fonts were handed over in the constructor, so they are known by the time the lists
// are filled.
void DOpzioniSimboliRipet::InitControls() {
    _endingFont.Fill();
    _codaFont.Fill();
}
