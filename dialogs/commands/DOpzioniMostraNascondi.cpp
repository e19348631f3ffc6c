#include "dialogs/commands/DOpzioniMostraNascondi.h"

#include "model/structure/preferences/ProgramSettings.h"

namespace {

using ui::ControlKind;
using DInDOpzioniMostraNascondi = DOpzioniMostraNascondi;

constexpr int kDOpzioniMostraNascondiBox = 2001;
const char* const kKindNames[DInDOpzioniMostraNascondi::kKinds] = {"silences", "hampes", "notes", "tuplets"};

using Getter = int16_t (*)();
using Setter = void (*)(int32_t);
struct KindSettings {
    Getter grey;
    Setter setGrey;
    Getter noPrint;
    Setter setNoPrint;
};
const KindSettings kDOpzioniMostraNascondiSettings[DInDOpzioniMostraNascondi::kKinds] = {
    {&GetPrefGreyRests, &SetPrefGreyRests, &GetPrefNoPrintRests, &SetPrefNoPrintRests},
    {&GetPrefGreyStems, &SetPrefGreyStems, &GetPrefNoPrintStems, &SetPrefNoPrintStems},
    {&GetPrefGreyNotes, &SetPrefGreyNotes, &GetPrefNoPrintNotes, &SetPrefNoPrintNotes},
    {&GetPrefGreyTuplets, &SetPrefGreyTuplets, &GetPrefNoPrintTuplets, &SetPrefNoPrintTuplets},
};

ui::DialogTemplate ShowHideTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = DInDOpzioniMostraNascondi::kTemplate, .caption = "Options Montrer - Cacher", .laidOut = true};
    t.controls = {
        {.id = kDOpzioniMostraNascondiBox, .kind = ControlKind::GroupBox, .text = "Réglages", .cell = {0, 0}},
        {.kind = ControlKind::Static, .text = "Choix d'object", .cell = {0, 0}, .box = kDOpzioniMostraNascondiBox},
        {.id = DInDOpzioniMostraNascondi::kKindList, .kind = ControlKind::ComboBox, .cell = {0, 1}, .box = kDOpzioniMostraNascondiBox},
        {.id = DInDOpzioniMostraNascondi::kGrey, .kind = ControlKind::CheckBox, .text = "Griser l'objet sélectionné", .cell = {1, 0, 1, 2}, .box = kDOpzioniMostraNascondiBox},
        {.id = DInDOpzioniMostraNascondi::kNoPrint, .kind = ControlKind::CheckBox, .text = "Ne pas imprimer l'objet sélectionné", .cell = {2, 0, 1, 2}, .box = kDOpzioniMostraNascondiBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    };
    // clang-format on
    return t;
}

} // namespace

DOpzioniMostraNascondi::DOpzioniMostraNascondi(QWidget* parent) : ui::Dialog(ShowHideTemplate(), parent) {
    for (int kind = 0; kind < kKinds; ++kind) {
        _grey[size_t(kind)] = kDOpzioniMostraNascondiSettings[kind].grey();
        _noPrint[size_t(kind)] = kDOpzioniMostraNascondiSettings[kind].noPrint();
    }
    OnNotify(kKindList, ui::Notification::SelectionChanged, [this] {
        const int selection = Item(kKindList).CurSel();
        if (selection < 0 || selection >= kKinds) return;
        _kind = int16_t(selection + 1);
        ShowKind();
    });
    OnNotify(kGrey, ui::Notification::Clicked,
             [this] { _grey[size_t(_kind - 1)] = IsItemChecked(kGrey) ? 1 : 0; });
    OnNotify(kNoPrint, ui::Notification::Clicked,
             [this] { _noPrint[size_t(_kind - 1)] = IsItemChecked(kNoPrint) ? 1 : 0; });
}

bool DOpzioniMostraNascondi::OnInitDialog() {
    for (const char* name : kKindNames)
        Item(kKindList).AddString(QString::fromUtf8(name));
    Item(kKindList).SetCurSel(_kind - 1);
    ShowKind();
    return true;
}

void DOpzioniMostraNascondi::OnOK() {
    ui::Dialog::OnOK();
    for (int kind = 0; kind < kKinds; ++kind) {
        kDOpzioniMostraNascondiSettings[kind].setGrey(_grey[size_t(kind)]);
        kDOpzioniMostraNascondiSettings[kind].setNoPrint(_noPrint[size_t(kind)]);
    }
}

void DOpzioniMostraNascondi::ShowKind() {
    CheckItem(kGrey, _grey[size_t(_kind - 1)] != 0);
    CheckItem(kNoPrint, _noPrint[size_t(_kind - 1)] != 0);
}
