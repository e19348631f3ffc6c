/*
 * Lets the user choose one articulation and say whether it goes on every selected note or only on
 * those that match a duration filter. The constructor reads the kept settings, brings them into
 * range and connects the handlers; OnInitDialog then loads the pictures and shows that state. A
 * click on an articulation or radio button stores the new value in a member and calls Refresh,
 * which redraws the pressed look from the members; the duration buttons reach Refresh through the
 * callback given to them. The choice is left in the protected members, and nothing here writes it
 * to the document.
 */
#include "dialogs/commands/DApplicaArticolazioni.h"

#include "dialogs/commands/NoteDialogPictures.h"
#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/ResourceImages.h"

#include <algorithm>
#include <utility>

namespace {

using ui::ControlKind;
using DInDApplicaArticolazioni = DApplicaArticolazioni;

// The boxes of the layout.
constexpr int kChoiceBox = 2001;
constexpr int kFilterBox = 2002;
constexpr int kDApplicaArticolazioniValueBox = 2003;
constexpr int kDApplicaArticolazioniDotBox = 2004;
constexpr int kDApplicaArticolazioniTupletBox = 2005;
// Width of a tuplet number field, dialog units.
constexpr int kDApplicaArticolazioniFieldWidth = 24;

// The controls listed one by one come first; the two button groups that follow from id arrays are
// appended afterwards, each into a box already in the list. Articulation button i goes to row i %
// 2 and column i / 2, so i = 5 (id 1021) stands in the lower row, third column, under i = 4.
ui::DialogTemplate ArticulationsTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = DInDApplicaArticolazioni::kTemplate, .caption = "Articulations", .laidOut = true};
    t.controls = {
        {.id = kChoiceBox, .kind = ControlKind::GroupBox, .text = "Choix d'articulation", .cell = {0, 0}},
        {.id = DInDApplicaArticolazioni::kEverySelected, .kind = ControlKind::RadioButton, .text = "appliquer aux notes sélectionnées", .style = ui::kGroup, .cell = {1, 0}},
        {.id = DInDApplicaArticolazioni::kOfDuration, .kind = ControlKind::RadioButton, .text = "appliquer seulement aux notes de durée:", .cell = {2, 0}},
        {.id = kFilterBox, .kind = ControlKind::GroupBox, .cell = {3, 0}},
        {.id = kDApplicaArticolazioniValueBox, .kind = ControlKind::GroupBox, .text = "durées", .cell = {0, 0, 1, 2}, .box = kFilterBox},
        {.id = kDApplicaArticolazioniDotBox, .kind = ControlKind::GroupBox, .text = "point", .cell = {1, 0}, .box = kFilterBox},
        {.id = kDApplicaArticolazioniTupletBox, .kind = ControlKind::GroupBox, .text = "tuplet", .cell = {1, 1}, .box = kFilterBox},
        {.id = DInDApplicaArticolazioni::kFirstNumberField, .kind = ControlKind::Edit, .rect = {0, 0, kDApplicaArticolazioniFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 0}, .box = kDApplicaArticolazioniTupletBox},
        {.id = DInDApplicaArticolazioni::kFirstNumberSpin, .kind = ControlKind::Spin, .cell = {0, 1}, .box = kDApplicaArticolazioniTupletBox},
        {.id = DInDApplicaArticolazioni::kSecondNumberField, .kind = ControlKind::Edit, .rect = {0, 0, kDApplicaArticolazioniFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 2}, .box = kDApplicaArticolazioniTupletBox},
        {.id = DInDApplicaArticolazioni::kSecondNumberSpin, .kind = ControlKind::Spin, .cell = {0, 3}, .box = kDApplicaArticolazioniTupletBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    };
    // clang-format on
    for (int i = 0; i < DInDApplicaArticolazioni::kArticulations; ++i)
        t.controls.push_back({.id = DInDApplicaArticolazioni::kArticulationButtons[size_t(i)],
                              .kind = ControlKind::Button,
                              .cell = {i % 2, i / 2},
                              .box = kChoiceBox});
    // The constructor hands these same two id arrays to _buttons, so the template and the helper
    // must go on using the same ones.
    DurationButtons::AddToTemplate(t, DInDApplicaArticolazioni::kValueButtons,
                                   DInDApplicaArticolazioni::kDotButtons, kDApplicaArticolazioniValueBox,
                                   kDApplicaArticolazioniDotBox);
    return t;
}

} // namespace

// Each value from the record is checked on its own, so one that cannot be shown falls back without
// disturbing the others. No control is filled here; that waits for OnInitDialog.
DApplicaArticolazioni::DApplicaArticolazioni(Document* document, QWidget* parent)
    : ui::Dialog(ArticulationsTemplate(), parent),
      _buttons(*this, kValueButtons, kDotButtons, [this] { Refresh(); }) {
    const AuxNotePref* record = DocumentPreferencesRel::Get<AuxNotePref>(document);
    // A document can carry any numbers: each is brought within what the
    // dialog can show, so that no button is looked for outside its row.
    const int articulation = record->GetArticulation();
    // A code is the button's index plus 11, so 17 opens with index 6 pressed, while 10 or 25 falls
    // back to 11.
    _articulation = articulation >= kFirstArticulationCode && articulation <= kLastArticulationCode
                        ? articulation
                        : kFirstArticulationCode;
    // A target other than 115 opens with the duration filter chosen, so _mode holds one of the two
    // mode codes from here on.
    _mode = record->GetArticulationTarget() == kModeEverySelected ? kModeEverySelected : kModeOfDuration;
    const int index = record->GetDurationFilter();
    // Value indexes count from 1, so 0 is out of range as well and gives the quarter note.
    _buttons.SetValueIndex(index >= 1 && index <= DurationButtons::kValues ? index
                                                                           : DurationButtons::kQuarterIndex);
    // The record keeps the dot count plus 105; 105, or anything else, presses no dot button.
    const int dotCode = record->GetDotFilter();
    _buttons.SetDotCode(DurationButtons::DotCountOfCode(dotCode) != 0 ? dotCode : DurationButtons::kNoDot);
    // Numbers outside the range go to the nearer end: 0 becomes 1 and 250 becomes 99.
    _firstNumber = std::clamp<int32_t>(record->GetFilterNumber1(), kMinNumber, kMaxNumber);
    _secondNumber = std::clamp<int32_t>(record->GetFilterNumber2(), kMinNumber, kMaxNumber);

    for (int i = 0; i < kArticulations; ++i)
        OnNotify(kArticulationButtons[size_t(i)], ui::Notification::Clicked, [this, i] {
            _articulation = kFirstArticulationCode + i;
            Refresh();
        });
    // Both radio buttons share one handler, which reads the state of the first instead of asking
    // which was clicked. ShowMode has to run after _mode is set, because it looks at the member
    // and not at the radio buttons.
    for (int radio : {kEverySelected, kOfDuration})
        OnNotify(radio, ui::Notification::Clicked, [this] {
            _mode = IsItemChecked(kEverySelected) ? kModeEverySelected : kModeOfDuration;
            ShowMode();
            Refresh();
        });
    // The number fields only store their value and do not call Refresh, which would move the focus
    // to OK while the user is still typing.
    OnNotify(kFirstNumberField, ui::Notification::Changed,
             [this] { _firstNumber = BoundItemInt(kFirstNumberField, kMinNumber, kMaxNumber); });
    OnNotify(kSecondNumberField, ui::Notification::Changed,
             [this] { _secondNumber = BoundItemInt(kSecondNumberField, kMinNumber, kMaxNumber); });
}

bool DApplicaArticolazioni::OnInitDialog() {
    // The pictures must be registered before the loop below asks for them by id. Each button takes
    // two, the normal one and the pressed one, which lies kPressedPicture further on.
    RegisterArticulationPictures();
    for (int i = 0; i < kArticulations; ++i)
        Item(kArticulationButtons[size_t(i)])
            .SetImages(ui::ResourceImages::Image(kPictureArticulationFirst + i),
                       ui::ResourceImages::Image(kPictureArticulationFirst + i + kPressedPicture));
    _buttons.SetPictures();
    for (auto [spin, field] :
         {std::pair{kFirstNumberSpin, kFirstNumberField}, std::pair{kSecondNumberSpin, kSecondNumberField}}) {
        ui::DialogControl arrows = Item(spin);
        // The arrows may go one step past the largest number a field keeps: at 100 the field's
        // Changed handler applies the limit of 99.
        arrows.SetRange(kMinNumber, kSpinMaxNumber);
        arrows.SetBuddy(Item(field));
    }
    CheckItem(_mode == kModeEverySelected ? kEverySelected : kOfDuration, true);
    ShowMode();
    Refresh();
    // The Changed handlers assign these members, so both values are copied before either field is
    // written; a notification set off by the filling then cannot alter what is still to be shown.
    const int32_t first = _firstNumber, second = _secondNumber;
    SetItemInt(kFirstNumberField, first);
    SetItemInt(kSecondNumberField, second);
    return true;
}

void DApplicaArticolazioni::ShowMode() {
    _buttons.Enable(_mode != kModeEverySelected);
}

// Puts the focus back on OK after each click, so that Enter confirms, then sets every articulation
// button again instead of tracking the one released. Exactly one ends up pressed, because the
// codes are distinct and _articulation stays within 11 .. 24.
void DApplicaArticolazioni::Refresh() {
    Item(ui::kIdOk).SetFocus();
    for (int i = 0; i < kArticulations; ++i)
        Item(kArticulationButtons[size_t(i)]).SetState(kFirstArticulationCode + i == _articulation);
    _buttons.Show();
}
