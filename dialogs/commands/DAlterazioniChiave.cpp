/*
 * Drives a dialog that picks a key signature, a range of measures, and how and where to apply the
 * key. The constructor loads the stored choices from the document's measure preferences and sets
 * handlers that keep the members current; OnInitDialog then shows those members in the controls.
 * The key travels apart from the rest: the arrows set _key, and ShowKey redraws the picture and
 * the names from it. The measures are left to _range, whose controls are added to the same
 * template.
 */
#include "dialogs/commands/DAlterazioniChiave.h"

#include "dialogs/commands/MeasureDialogPictures.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/ResourceImages.h"

namespace {

using ui::ControlKind;
using RInDAlterazioniChiave = MeasureRangeFields;
using DInDAlterazioniChiave = DAlterazioniChiave;

constexpr int kDAlterazioniChiaveRangeBox = 2001;
constexpr int kKeyBox = 2002;
constexpr int kTransposeBox = 2003;
constexpr int kDAlterazioniChiaveStavesBox = 2004;
// The names of the longest key fit without moving the controls.
constexpr int kNamesWidth = 80;

// The names of the keys -7 .. +7, in French spelling ("Ré", with its accent).
const char* const kKeyNames[2 * DInDAlterazioniChiave::kMaxAccidentals + 1] = {
    "Utb maj./Lab min.", "Solb maj./Mib min.", "Réb maj./Sib min.", "Lab maj./Fa min.",  "Mib maj./Ut min.",
    "Sib maj./Sol min.", "Fa maj./Ré min.",    "Ut maj./La min.",   "Sol maj./Mi min.",  "Ré maj./Si min.",
    "La maj./Fa# min.",  "Mi maj./Ut# min.",   "Si maj./Sol# min.", "Fa# maj./Ré# min.", "Ut# maj./La# min.",
};

// The range box gets no controls in this list; InsertControls adds them afterwards, given the
// box's id.
ui::DialogTemplate KeySignatureTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = DInDAlterazioniChiave::kTemplate, .caption = "Armure", .controls = {
        {.id = kDAlterazioniChiaveRangeBox, .kind = ControlKind::GroupBox, .cell = {0, 0}},
        {.id = kKeyBox, .kind = ControlKind::GroupBox, .cell = {1, 0}},
        {.id = DInDAlterazioniChiave::kPicture, .kind = ControlKind::Picture, .cell = {0, 0}, .box = kKeyBox},
        {.id = DInDAlterazioniChiave::kKeyArrows, .kind = ControlKind::Spin, .cell = {0, 1}, .box = kKeyBox},
        {.kind = ControlKind::Static, .text = "Changer l'armure", .cell = {1, 0, 1, 2}, .box = kKeyBox},
        {.id = DInDAlterazioniChiave::kNames, .kind = ControlKind::Static, .text = "Ut maj./La min.", .rect = {0, 0, kNamesWidth, 0}, .cell = {2, 0, 1, 2}, .box = kKeyBox},
        {.id = DInDAlterazioniChiave::kMajor, .kind = ControlKind::RadioButton, .text = "majeur", .style = ui::kGroup, .cell = {3, 0}, .box = kKeyBox},
        {.id = DInDAlterazioniChiave::kMinor, .kind = ControlKind::RadioButton, .text = "mineur", .cell = {4, 0}, .box = kKeyBox},
        {.id = kTransposeBox, .kind = ControlKind::GroupBox, .cell = {2, 0}},
        {.id = DInDAlterazioniChiave::kTranspose, .kind = ControlKind::CheckBox, .text = "Transposer les notes", .cell = {0, 0}, .box = kTransposeBox},
        {.id = DInDAlterazioniChiave::kUp, .kind = ControlKind::RadioButton, .text = "haut", .style = ui::kGroup, .cell = {0, 1}, .box = kTransposeBox},
        {.id = DInDAlterazioniChiave::kDown, .kind = ControlKind::RadioButton, .text = "bas", .cell = {0, 2}, .box = kTransposeBox},
        {.id = kDAlterazioniChiaveStavesBox, .kind = ControlKind::GroupBox, .cell = {3, 0}},
        {.id = DInDAlterazioniChiave::kSelectedStaves, .kind = ControlKind::RadioButton, .text = "pour les portées sel.", .style = ui::kGroup, .cell = {0, 0}, .box = kDAlterazioniChiaveStavesBox},
        {.id = DInDAlterazioniChiave::kAllStaves, .kind = ControlKind::RadioButton, .text = "pour toutes les portées", .cell = {0, 1}, .box = kDAlterazioniChiaveStavesBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
    RInDAlterazioniChiave::InsertControls(t, kDAlterazioniChiaveRangeBox);
    return t;
}

} // namespace

DAlterazioniChiave::DAlterazioniChiave(Document* document, QWidget* parent)
    : ui::Dialog(KeySignatureTemplate(), parent), _range(*this, document, HeldValue::kKey) {
    // Each choice holds one of its two codes: the one its checked button shows.
    const MeasurePreferences* record = DocumentPreferencesRel::Get<MeasurePreferences>(document);
    // Any stored value but 0 counts as on and is held as 1.
    _transposeNotes = record->GetKeyTranspose() != 0 ? 1 : 0;
    // Whatever is not major is held as minor, so that one of the two buttons can be checked even
    // if the record holds neither code. Direction and staves fall back the same way, to down and
    // to all staves.
    _mode = record->GetKeyMode() == kModeMajor ? kModeMajor : kModeMinor;
    _direction = record->GetKeyDirection() == kDirectionUp ? kDirectionUp : kDirectionDown;
    _staves = record->GetKeyStaves() == kStavesSelected ? kStavesSelected : kStavesAll;
    // Registered here because ShowKey, first called from OnInitDialog, looks the pictures up by
    // number.
    RegisterKeySignaturePictures();
    // The position of the arrows is the key itself, -7 .. +7, with no offset; only the table of
    // names is shifted.
    OnNotify(kKeyArrows, ui::Notification::Scrolled, [this] {
        _key = int16_t(Item(kKeyArrows).Pos());
        ShowKey();
    });
    // Button ids and held codes are separate numbers, so each of these handlers translates the
    // checked id into its code.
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
    // The arrows start at 0, no sharps or flats: the key is not among the choices loaded from the
    // preferences. ShowKey is then called directly and reads _key, not the arrows.
    arrows.SetPos(0);
    ShowKey();
    CheckItem(kTranspose, _transposeNotes != 0);
    // Each pair is checked from its member, which the constructor has limited to two codes, so one
    // button of each pair is always chosen.
    CheckItem(_direction == kDirectionUp ? kUp : kDown, true);
    CheckItem(_mode == kModeMajor ? kMajor : kMinor, true);
    CheckItem(_staves == kStavesSelected ? kSelectedStaves : kAllStaves, true);
    return true;
}

// Shifts the key by 7 to index the table: -3 gives entry 4, "Mib maj./Ut min.", and +2 gives entry
// 9, "Ré maj./Si min.". A key outside -7 .. +7 gives an empty text instead of reading past the
// table.
const char* DAlterazioniChiave::KeyNames(int key) {
    return key >= -kMaxAccidentals && key <= kMaxAccidentals ? kKeyNames[key + kMaxAccidentals] : "";
}

// Picture and names are both derived from _key in one place, so a change of key has to be followed
// by this call to show.
void DAlterazioniChiave::ShowKey() {
    Item(kPicture).SetImage(ui::ResourceImages::Image(KeySignaturePicture(_key)));
    SetItemText(kNames, QString::fromUtf8(KeyNames(_key)));
}
