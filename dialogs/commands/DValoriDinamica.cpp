/*
 * Carries a mode and three velocities from the document's record to the controls and keeps them in
 * step with the user. The constructor copies the record into the members, OnInitDialog writes them
 * to the controls, and after that a Changed report from a field updates its member. The slider has
 * no member of its own: it writes to the linked field, whose report stores the number. Position
 * and velocity convert both ways by subtracting from 127.
 */
#include "dialogs/commands/DValoriDinamica.h"

#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

#include <QSlider>

#include <algorithm>

namespace {

using ui::ControlKind;
using DInDValoriDinamica = DValoriDinamica;

// Controls that name this box count their cells from its corner; the slider and its two labels
// name none and use the dialog's own grid beside it.
constexpr int kSelectedNotesBox = 2001;
constexpr int kVelocityFieldWidth = 28;

ui::DialogTemplate VelocityTemplate() {
    const QRect width(0, 0, kVelocityFieldWidth, 0);
    // clang-format off
    ui::DialogTemplate t{.id = DInDValoriDinamica::kTemplate, .caption = "Changer la vélocité", .controls = {
        {.id = kSelectedNotesBox, .kind = ControlKind::GroupBox, .text = "Notes sélectionnées", .cell = {0, 0}},
        {.id = DInDValoriDinamica::kSingleValue, .kind = ControlKind::RadioButton, .text = "Mettre toutes les valeurs à", .style = ui::kGroup, .cell = {0, 0, 1, 2}, .box = kSelectedNotesBox},
        {.id = DInDValoriDinamica::kValueField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {0, 2}, .box = kSelectedNotesBox},
        {.id = DInDValoriDinamica::kRamp, .kind = ControlKind::RadioButton, .text = "Crescendo-diminuendo:", .cell = {1, 0, 1, 3}, .box = kSelectedNotesBox},
        {.kind = ControlKind::Static, .text = "valeur de depart", .cell = {2, 1}, .box = kSelectedNotesBox},
        {.id = DInDValoriDinamica::kStartField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {2, 2}, .box = kSelectedNotesBox},
        {.kind = ControlKind::Static, .text = "valeur d'arrivée", .cell = {3, 1}, .box = kSelectedNotesBox},
        {.id = DInDValoriDinamica::kEndField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {3, 2}, .box = kSelectedNotesBox},
        {.id = DInDValoriDinamica::kSlider, .kind = ControlKind::Slider, .style = ui::kVertical, .cell = {0, 1, 4, 1}},
        {.kind = ControlKind::Static, .text = "127", .cell = {0, 2}},
        {.kind = ControlKind::Static, .text = "1", .cell = {3, 2}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
    return t;
}

// A stored 0 becomes 1 and a stored 200 becomes 127, so the slider position worked out from it
// stays in range.
int32_t BoundVelocity(int32_t value) {
    return std::clamp<int32_t>(value, DInDValoriDinamica::kMinVelocity, DInDValoriDinamica::kMaxVelocity);
}

} // namespace

DValoriDinamica::DValoriDinamica(Document* document, QWidget* parent)
    : ui::Dialog(VelocityTemplate(), parent) {
    if (const auto* record = DocumentPreferencesRel::Get<NotePref>(document)) {
        const int16_t stored = record->GetVelocityMode();
        // Both the stored code 1 and the dialog's own 7 mean the single form; 0, 6 and any other
        // number give the ramp.
        _mode = stored == kStoredSingle || stored == kModeSingle ? kModeSingle : kModeRamp;
        _value = BoundVelocity(record->GetVelocityValue());
        _start = BoundVelocity(record->GetVelocityStart());
        _end = BoundVelocity(record->GetVelocityEnd());
    }
    OnNotify(kValueField, ui::Notification::Changed,
             [this] { _value = BoundItemInt(kValueField, kMinVelocity, kMaxVelocity); });
    OnNotify(kStartField, ui::Notification::Changed,
             [this] { _start = BoundItemInt(kStartField, kMinVelocity, kMaxVelocity); });
    OnNotify(kEndField, ui::Notification::Changed,
             [this] { _end = BoundItemInt(kEndField, kMinVelocity, kMaxVelocity); });
    // Focus, not a change of text, sets the link, so the slider's own writes to a field leave form
    // and link alone.
    OnNotify(kValueField, ui::Notification::FocusGained, [this] { Link(kLinkValue, kModeSingle); });
    OnNotify(kStartField, ui::Notification::FocusGained, [this] { Link(kLinkStart, kModeRamp); });
    OnNotify(kEndField, ui::Notification::FocusGained, [this] { Link(kLinkEnd, kModeRamp); });
    // The field between the two buttons keeps them apart in tab order, so each
    // click chooses its form and clears the other button itself.
    OnNotify(kSingleValue, ui::Notification::Clicked, [this] { ChooseMode(kModeSingle); });
    OnNotify(kRamp, ui::Notification::Clicked, [this] { ChooseMode(kModeRamp); });
    OnNotify(kSlider, ui::Notification::Scrolled, [this] { OnSliderMoved(); });
}

bool DValoriDinamica::OnInitDialog() {
    ui::DialogControl slider = Item(kSlider);
    // Position 0 is the top, 127 less the lowest velocity the bottom.
    slider.SetRange(0, kMaxVelocity - kMinVelocity);
    if (auto* bar = qobject_cast<QSlider*>(slider.Widget())) {
        bar->setTickPosition(QSlider::TicksBothSides);
        bar->setTickInterval(kTickSpacing);
        // A vertical QSlider has its minimum at the bottom; inverted, position 0 lies at the top,
        // where 127 belongs.
        bar->setInvertedAppearance(true);
    }
    SetItemInt(kValueField, _value);
    SetItemInt(kStartField, _start);
    SetItemInt(kEndField, _end);
    ChooseMode(_mode);
    // Set directly, since Link would also choose the single form and undo a ramp taken from the
    // record. A value of 64 puts the slider at 63.
    _linked = kLinkValue;
    slider.SetPos(kMaxVelocity - _value);
    return true;
}

void DValoriDinamica::ChooseMode(int32_t mode) {
    _mode = mode;
    CheckItem(kSingleValue, mode == kModeSingle);
    CheckItem(kRamp, mode != kModeSingle);
}

// The link must be set before LinkedValue reads it: entering the end field at 100 puts the slider
// at 27.
void DValoriDinamica::Link(int16_t field, int32_t mode) {
    ChooseMode(mode);
    _linked = field;
    Item(kSlider).SetPos(kMaxVelocity - LinkedValue());
}

// Has to agree with LinkedValue: one link must give a field and that same field's member.
int DValoriDinamica::LinkedField() const {
    return _linked == kLinkStart ? kStartField : _linked == kLinkEnd ? kEndField : kValueField;
}

int32_t DValoriDinamica::LinkedValue() const {
    return _linked == kLinkStart ? _start : _linked == kLinkEnd ? _end : _value;
}

// Position 27 writes 100; the field's Changed handler then stores it in the member.
void DValoriDinamica::OnSliderMoved() {
    SetItemInt(LinkedField(), kMaxVelocity - Item(kSlider).Pos());
}
