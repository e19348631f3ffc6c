/*
 * Builds a single-page dialog with three numeric tie settings, each with its buttons and a
 * picture. The constructor copies the TiePref values into _values and hands them, with the row
 * table, to a SavedValueFields helper. That helper fills the fields when the dialog opens and
 * saves them on OK through the setter named in each row. Table, values and pictures all follow the
 * order of the Value enum.
 */
#include "dialogs/options/DOpzioniLegature.h"

#include "dialogs/options/NoteOptionPictures.h"
#include "model/structure/preferences/TiePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

#include <vector>

namespace {

using ui::ControlKind;
using DInDOpzioniLegature = DOpzioniLegature;

constexpr int kTieValuesBox = 2001;
// The column after a row's "Rétablir" and "Enregistrer".
constexpr int kTiePictureColumn = 4;
// Offsets and curvature in thousandths of a line space, never negative.
constexpr int32_t kTieValueHighest = 5000;

// Turns a TiePref setter into a free function that fits the row table. It finds the record at the
// time of saving and does nothing without one.
template <void (TiePref::*Set)(int32_t)> void SaveTieValue(Document* document, int32_t value) {
    if (auto* record = DocumentPreferencesRel::Get<TiePref>(document)) (record->*Set)(value);
}

// clang-format off
const SavedValue kTieRows[DInDOpzioniLegature::kValues] = {
    {1013, 1007, 1008, "Décalage vertical - - - - - - - - - -", 750, 0, kTieValueHighest, &SaveTieValue<&TiePref::SetVerticalOffset>},
    {1014, 1009, 1010, "Décalage horizontal - - - - - - - -", 0, 0, kTieValueHighest, &SaveTieValue<&TiePref::SetHorizontalOffset>},
    {1015, 1011, 1012, "Courbure - - - - - - - - - - - - - - - - - -", 750, 0, kTieValueHighest, &SaveTieValue<&TiePref::SetCurvature>},
};
// clang-format on

std::vector<SavedValue> TieRows() {
    return {std::begin(kTieRows), std::end(kTieRows)};
}

ui::DialogTemplate TiesTemplate() {
    ui::DialogTemplate t{
        .id = DInDOpzioniLegature::kTemplate, .caption = "Configuration des liaisons", .laidOut = true};
    // The rows are first built in a template of their own, so that each control can be put in the
    // group box before it joins the dialog. Added directly, they would have to be picked out from
    // the other controls.
    ui::DialogTemplate rows;
    SavedValueFields::AddRows(rows, TieRows());
    t.controls.push_back(
        {.id = kTieValuesBox, .kind = ControlKind::GroupBox, .text = "Valeurs", .cell = {0, 0}});
    for (ui::ControlTemplate control : rows.controls) {
        control.box = kTieValuesBox;
        t.controls.push_back(control);
    }
    // The picture controls below name their images by number, so the images are registered before
    // the template is put to use.
    RegisterTiePictures();
    const struct {
        int control;
        int image;
    } pictures[] = {{DInDOpzioniLegature::kVerticalPicture, kPictureTieVerticalOffset},
                    {DInDOpzioniLegature::kHorizontalPicture, kPictureTieHorizontalOffset},
                    {DInDOpzioniLegature::kCurvaturePicture, kPictureTieCurvature}};
    // Pictures take rows 0 to 2 in the column after the buttons, so their order must match the
    // table: the curvature picture, third in the list, lands in row 2.
    int row = 0;
    for (const auto& picture : pictures)
        t.controls.push_back({.id = picture.control,
                              .kind = ControlKind::Picture,
                              .image = picture.image,
                              .cell = {row++, kTiePictureColumn},
                              .box = kTieValuesBox});
    t.controls.push_back({.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"});
    t.controls.push_back({.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"});
    return t;
}

} // namespace

// Valid for the three settings only; kValues is the count and would index past the table.
const SavedValue& DOpzioniLegature::Row(Value value) {
    return kTieRows[value];
}

DOpzioniLegature::DOpzioniLegature(Document* document, QWidget* parent) : ui::Dialog(TiesTemplate(), parent) {
    // Without a record the three values stay 0.
    if (const auto* ties = DocumentPreferencesRel::Get<TiePref>(document))
        _values = {ties->GetVerticalOffset(), ties->GetHorizontalOffset(), ties->GetCurvature()};
    // The base class is already constructed from the template here, so the helper receives a
    // dialog that has its rows defined.
    _fields = std::make_unique<SavedValueFields>(*this, document, TieRows(), _values.data());
}

DOpzioniLegature::~DOpzioniLegature() = default;

bool DOpzioniLegature::OnInitDialog() {
    _fields->Initialise();
    return true;
}

void DOpzioniLegature::OnOK() {
    // The values are saved before the base class handles OK.
    _fields->SaveChanged();
    ui::Dialog::OnOK();
}
