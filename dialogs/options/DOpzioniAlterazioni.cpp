/*
 * Shows one drop-down list and keeps its choice as a scope counted from 1, one more than the list
 * row. The constructor loads the scope from the NotePref record, OnInitDialog fills the list and
 * selects the matching row, and the selection handler updates _scope.
 */
#include "dialogs/options/DOpzioniAlterazioni.h"

#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

namespace {

using ui::ControlKind;
using DInDOpzioniAlterazioni = DOpzioniAlterazioni;

ui::DialogTemplate AccidentalsTemplate() {
    // clang-format off
    return {.id = DInDOpzioniAlterazioni::kTemplate, .caption = "Configuration des accidents", .controls = {
        {.kind = ControlKind::Static, .text = "L'accident affecte", .cell = {0, 0}},
        {.id = DInDOpzioniAlterazioni::kScopeList, .kind = ControlKind::ComboBox, .cell = {0, 1}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

} // namespace

DOpzioniAlterazioni::DOpzioniAlterazioni(Document* document, QWidget* parent)
    : ui::Dialog(AccidentalsTemplate(), parent) {
    if (const auto* notes = DocumentPreferencesRel::Get<NotePref>(document))
        _scope = notes->GetAccidentalScope();
    OnNotify(kScopeList, ui::Notification::SelectionChanged, [this] {
        const int entry = Item(kScopeList).CurSel();
        // A negative row means nothing is selected and leaves the scope alone; row 1 gives scope
        // 2.
        if (entry >= 0) _scope = int16_t(entry + 1);
    });
}

bool DOpzioniAlterazioni::OnInitDialog() {
    ui::Dialog::ProgramChange change(this);
    Item(kScopeList).AddString(QStringLiteral("toute la mesure"));
    Item(kScopeList).AddString(QStringLiteral("une seule note"));
    // Scope 2 selects row 1. A scope of 3 passes -1 instead, while _scope still holds 3.
    Item(kScopeList).SetCurSel(_scope == kWholeMeasure || _scope == kOneNote ? _scope - 1 : -1);
    return true;
}
