#include "dialogs/options/DOpzioniSimboliRipet.h"

#include "model/structure/preferences/RipetitionPref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

namespace {

using ui::ControlKind;
using D = DOpzioniSimboliRipet;

constexpr int kAttributesBox = 2001;

ui::DialogTemplate RepeatOptionsTemplate() {
    ui::DialogTemplate t{.id = D::kTemplate, .caption = "Configuration des répétitions", .laidOut = true};
    t.controls.push_back(
        {.id = kAttributesBox, .kind = ControlKind::GroupBox, .text = "Attributs", .cell = {0, 0}});
    FontChoiceGroup::AddControls(t, 0, D::kEndingFontList, D::kEndingStyleList, D::kEndingSizeList,
                                 "Police pour les terminaisons:", kAttributesBox);
    FontChoiceGroup::AddControls(t, 2, D::kCodaFontList, D::kCodaStyleList, D::kCodaSizeList,
                                 "Police pour les codas:", kAttributesBox);
    t.controls.push_back({.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"});
    t.controls.push_back({.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"});
    return t;
}

} // namespace

DOpzioniSimboliRipet::DOpzioniSimboliRipet(Document* document, QWidget* parent)
    : OptionDialog(RepeatOptionsTemplate(), parent),
      _endingFont(*this, kEndingFontList, kEndingStyleList, kEndingSizeList),
      _codaFont(*this, kCodaFontList, kCodaStyleList, kCodaSizeList) {
    if (auto* record = document ? DocumentPreferencesRel::Get<RipetitionPref>(document) : nullptr) {
        _endingFont.SetFont(record->GetEndingFont());
        _codaFont.SetFont(record->GetCodaFont());
    }
}

void DOpzioniSimboliRipet::InitControls() {
    _endingFont.Fill();
    _codaFont.Fill();
}
