#include "dialogs/commands/DAlterazioniChiave.h"

#include "dialogs/commands/MeasureDialogPictures.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/ResourceImages.h"

namespace {

using ui::ControlKind;
using R = MeasureRangeFields;
using D = DAlterazioniChiave;

constexpr int kRangeBox = 2001;
constexpr int kKeyBox = 2002;
constexpr int kTransposeBox = 2003;
constexpr int kStavesBox = 2004;
// The names of the longest key fit without moving the controls.
constexpr int kNamesWidth = 80;

// The names of the keys -7 .. +7.
const char* const kKeyNames[2 * D::kMaxAccidentals + 1] = {
    "Utb maj./Lab min.", "Solb maj./Mib min.", "Reb maj./Sib min.", "Lab maj./Fa min.",  "Mib maj./Ut min.",
    "Sib maj./Sol min.", "Fa maj./Re min.",    "Ut maj./La min.",   "Sol maj./Mi min.",  "Re maj./Si min.",
    "La maj./Fa# min.",  "Mi maj./Ut# min.",   "Si maj./Sol# min.", "Fa# maj./Re# min.", "Ut# maj./La# min.",
};

ui::DialogTemplate KeySignatureTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = D::kTemplate, .caption = "Armure", .controls = {
        {.id = kRangeBox, .kind = ControlKind::GroupBox, .cell = {0, 0}},
        {.id = kKeyBox, .kind = ControlKind::GroupBox, .cell = {1, 0}},
        {.id = D::kPicture, .kind = ControlKind::Picture, .cell = {0, 0}, .box = kKeyBox},
        {.id = D::kKeyArrows, .kind = ControlKind::Spin, .cell = {0, 1}, .box = kKeyBox},
        {.kind = ControlKind::Static, .text = "Changer l'armure", .cell = {1, 0, 1, 2}, .box = kKeyBox},
        {.id = D::kNames, .kind = ControlKind::Static, .text = "Ut maj./La min.", .rect = {0, 0, kNamesWidth, 0}, .cell = {2, 0, 1, 2}, .box = kKeyBox},
        {.id = D::kMajor, .kind = ControlKind::RadioButton, .text = "majeur", .style = ui::kGroup, .cell = {3, 0}, .box = kKeyBox},
        {.id = D::kMinor, .kind = ControlKind::RadioButton, .text = "mineur", .cell = {4, 0}, .box = kKeyBox},
        {.id = kTransposeBox, .kind = ControlKind::GroupBox, .cell = {2, 0}},
        {.id = D::kTranspose, .kind = ControlKind::CheckBox, .text = "Transposer les notes", .cell = {0, 0}, .box = kTransposeBox},
        {.id = D::kUp, .kind = ControlKind::RadioButton, .text = "haut", .style = ui::kGroup, .cell = {0, 1}, .box = kTransposeBox},
        {.id = D::kDown, .kind = ControlKind::RadioButton, .text = "bas", .cell = {0, 2}, .box = kTransposeBox},
        {.id = kStavesBox, .kind = ControlKind::GroupBox, .cell = {3, 0}},
        {.id = D::kSelectedStaves, .kind = ControlKind::RadioButton, .text = "pour les portées sel.", .style = ui::kGroup, .cell = {0, 0}, .box = kStavesBox},
        {.id = D::kAllStaves, .kind = ControlKind::RadioButton, .text = "pour toutes les portées", .cell = {0, 1}, .box = kStavesBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
    R::InsertControls(t, kRangeBox);
    return t;
}

} // namespace

DAlterazioniChiave::DAlterazioniChiave(Document* document, QWidget* parent)
    : ui::Dialog(KeySignatureTemplate(), parent), _range(*this, document) {
    // Each choice holds one of its two codes: the one its checked button shows.
    const MeasurePreferences* record = DocumentPreferencesRel::Get<MeasurePreferences>(document);
    _transposeNotes = record->GetKeyTranspose() != 0 ? 1 : 0;
    _mode = record->GetKeyMode() == kModeMajor ? kModeMajor : kModeMinor;
    _direction = record->GetKeyDirection() == kDirectionUp ? kDirectionUp : kDirectionDown;
    _staves = record->GetKeyStaves() == kStavesSelected ? kStavesSelected : kStavesAll;
    RegisterKeySignaturePictures();
    OnNotify(kKeyArrows, ui::Notification::Scrolled, [this] {
        _key = int16_t(Item(kKeyArrows).Pos());
        ShowKey();
    });
    OnRadioChoice(kUp, kDown,
                  [this](int checked) { _direction = checked == kUp ? kDirectionUp : kDirectionDown; });
    OnRadioChoice(kMajor, kMinor,
                  [this](int checked) { _mode = checked == kMajor ? kModeMajor : kModeMinor; });
    OnRadioChoice(kSelectedStaves, kAllStaves, [this](int checked) {
        _staves = checked == kSelectedStaves ? kStavesSelected : kStavesAll;
    });
    OnNotify(kTranspose, ui::Notification::Clicked,
             [this] { _transposeNotes = IsItemChecked(kTranspose) ? 1 : 0; });
}

bool DAlterazioniChiave::OnInitDialog() {
    _range.Initialise();
    ui::DialogControl arrows = Item(kKeyArrows);
    arrows.SetRange(-kMaxAccidentals, kMaxAccidentals);
    arrows.SetPos(0);
    ShowKey();
    CheckItem(kTranspose, _transposeNotes != 0);
    CheckItem(_direction == kDirectionUp ? kUp : kDown, true);
    CheckItem(_mode == kModeMajor ? kMajor : kMinor, true);
    CheckItem(_staves == kStavesSelected ? kSelectedStaves : kAllStaves, true);
    return true;
}

const char* DAlterazioniChiave::KeyNames(int key) {
    return key >= -kMaxAccidentals && key <= kMaxAccidentals ? kKeyNames[key + kMaxAccidentals] : "";
}

void DAlterazioniChiave::ShowKey() {
    Item(kPicture).SetImage(ui::ResourceImages::Image(KeySignaturePicture(_key)));
    SetItemText(kNames, QString::fromUtf8(KeyNames(_key)));
}
