/*
 * Shows the transposition settings kept in the document's AuxNotePref record and tracks the user's
 * changes in members. The constructor reads the record first and brings each value within what the
 * dialog can show, so OnInitDialog can use the members directly as list positions and button
 * choices. From then on the handlers update the members from the controls. The record counts
 * intervals from 1 and the lists from 0, so a position is the stored number minus one.
 */
#include "dialogs/commands/DTrasponi.h"

#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

#include <algorithm>

namespace {

using ui::ControlKind;
using DInDTrasponi = DTrasponi;

constexpr int kDTrasponiBox = 2001;
// Width of the octaves field, dialog units.
constexpr int kDTrasponiFieldWidth = 24;

// The order is part of the stored format: the entry at position p stands for the record's interval
// p + 1. "quinte juste" is at position 13, so a record holding 14 opens on it. Moving or inserting
// a name would change the meaning of kept settings.
const char* const kChromaticNames[DInDTrasponi::kChromaticEntries] = {
    "à l'unisson",      "seconde diminuée", "seconde mineure",    "seconde majeure",   "seconde augmentée",
    "tierce diminuée",  "tierce mineure",   "tierce majeure",     "tierce augmentée",  "quarte diminuée",
    "quarte juste",     "quarte augmentée", "quinte diminuée",    "quinte juste",      "quinte augmentée",
    "sixième diminuée", "sixième mineure",  "sixième majeure",    "sixième augmentée", "septième diminuée",
    "septième mineure", "septième majeure", "septième augmentée", "octave diminuée",   "octave juste",
    "octave augmentée"};
// Ordered by interval number in the same way: "quinte" is at position 4 and stored as 5.
const char* const kDiatonicNames[DInDTrasponi::kDiatonicEntries] = {
    "à l'unisson", "seconde", "tierce", "quarte", "quinte", "sixième", "septième", "octave"};

ui::DialogTemplate TranspositionTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = DInDTrasponi::kTemplate, .caption = "Transposition", .laidOut = true};
    // The group style on "haut" and again on "chromatiquement" starts a new radio group each time,
    // so direction and mode are chosen independently.
    t.controls = {
        {.id = kDTrasponiBox, .kind = ControlKind::GroupBox, .text = "Transposition des notes sélectionnées", .cell = {0, 0}},
        {.id = DInDTrasponi::kUp, .kind = ControlKind::RadioButton, .text = "haut", .style = ui::kGroup, .cell = {0, 0}, .box = kDTrasponiBox},
        {.id = DInDTrasponi::kDown, .kind = ControlKind::RadioButton, .text = "bas", .cell = {1, 0}, .box = kDTrasponiBox},
        {.id = DInDTrasponi::kOctavesField, .kind = ControlKind::Edit, .rect = {0, 0, kDTrasponiFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 1}, .box = kDTrasponiBox},
        {.id = DInDTrasponi::kOctavesSpin, .kind = ControlKind::Spin, .cell = {0, 2}, .box = kDTrasponiBox},
        {.kind = ControlKind::Static, .text = "octaves", .cell = {0, 3}, .box = kDTrasponiBox},
        {.id = DInDTrasponi::kChromatic, .kind = ControlKind::RadioButton, .text = "chromatiquement", .style = ui::kGroup, .cell = {2, 0}, .box = kDTrasponiBox},
        {.id = DInDTrasponi::kDiatonic, .kind = ControlKind::RadioButton, .text = "diatoniquement", .cell = {3, 0}, .box = kDTrasponiBox},
        {.id = DInDTrasponi::kChromaticList, .kind = ControlKind::ComboBox, .cell = {2, 1, 1, 4}, .box = kDTrasponiBox},
        {.id = DInDTrasponi::kDiatonicList, .kind = ControlKind::ComboBox, .cell = {3, 1, 1, 4}, .box = kDTrasponiBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    };
    // clang-format on
    return t;
}

} // namespace

DTrasponi::DTrasponi(Document* document, QWidget* parent) : ui::Dialog(TranspositionTemplate(), parent) {
    const AuxNotePref* record = DocumentPreferencesRel::Get<AuxNotePref>(document);
    // The radio buttons show "bas" and "diatoniquement" for any other code,
    // and the codes follow them.
    _direction = record->GetTransposeDirection() == kDirectionUp ? kDirectionUp : kDirectionDown;
    _mode = record->GetTransposeKind() == kModeChromatic ? kModeChromatic : kModeDiatonic;
    // A document can carry any numbers: each is brought within what the
    // dialog offers, so that no list is left without a choice.
    _octaves = std::clamp<int32_t>(record->GetTransposeOctaves(), 0, kMaxOctaves);
    // One is subtracted before clamping. A stored 0 becomes -1 and then 0, the unison; a stored 30
    // becomes 29 and then 25, the last entry.
    _chromaticPosition = std::clamp<int32_t>(record->GetChromaticInterval() - 1, 0, kChromaticEntries - 1);
    _diatonicPosition = std::clamp<int32_t>(record->GetDiatonicInterval() - 1, 0, kDiatonicEntries - 1);

    // A list with no selection reports a negative index, which is taken as the first entry so that
    // the position stays a valid index.
    OnNotify(kChromaticList, ui::Notification::SelectionChanged,
             [this] { _chromaticPosition = std::max(Item(kChromaticList).CurSel(), 0); });
    OnNotify(kDiatonicList, ui::Notification::SelectionChanged,
             [this] { _diatonicPosition = std::max(Item(kDiatonicList).CurSel(), 0); });
    // One handler serves all four buttons, since ReadRadios reads both pairs afresh whichever was
    // clicked.
    for (int radio : {kUp, kDown, kChromatic, kDiatonic})
        OnNotify(radio, ui::Notification::Clicked, [this] { ReadRadios(); });
    // Digits only and no lower bound: 8 or more becomes 7 with a beep.
    OnNotify(kOctavesField, ui::Notification::Changed,
             [this] { _octaves = BoundItemInt(kOctavesField, 0, kMaxOctaves); });
}

bool DTrasponi::OnInitDialog() {
    ui::DialogControl spin = Item(kOctavesSpin);
    // The spin may pass kMaxOctaves: stepping from 7 to 8 changes the buddy field, and that
    // field's handler applies the limit.
    spin.SetRange(0, kSpinMaxOctaves);
    spin.SetBuddy(Item(kOctavesField));
    // The names contain accented letters stored as UTF-8, so they are decoded explicitly.
    for (const char* name : kChromaticNames)
        Item(kChromaticList).AddString(QString::fromUtf8(name));
    for (const char* name : kDiatonicNames)
        Item(kDiatonicList).AddString(QString::fromUtf8(name));
    // The lists must be filled by now, because a position can be selected only once its entry
    // exists. Both get a selection, whatever the mode.
    Item(kChromaticList).SetCurSel(_chromaticPosition);
    Item(kDiatonicList).SetCurSel(_diatonicPosition);
    CheckItem(_direction == kDirectionUp ? kUp : kDown, true);
    CheckItem(_mode == kModeChromatic ? kChromatic : kDiatonic, true);
    // Already between 0 and 7 from the constructor, so the field's bound has nothing to correct.
    SetItemInt(kOctavesField, _octaves);
    return true;
}

// Tests one button of each pair and takes the other as its opposite, matching the constructor,
// where a code other than up or chromatic means down or diatonic.
void DTrasponi::ReadRadios() {
    _direction = IsItemChecked(kUp) ? kDirectionUp : kDirectionDown;
    _mode = IsItemChecked(kChromatic) ? kModeChromatic : kModeDiatonic;
}
