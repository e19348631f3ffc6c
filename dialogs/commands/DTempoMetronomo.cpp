/*
 * Builds the tempo dialog and keeps its fields, slider and radio pair in step while the user
 * edits. The constructor lays out the controls from a template and registers the handlers; these
 * copy the corrected field values into the members, and ChooseForm sets the radio pair and _form
 * together. OnInitDialog then fills everything in, the measure range ahead of the end beat, which
 * is read from the range's last measure. The slider counts down from the highest tempo, so the
 * code converts in both directions with kMaxTempo minus the value.
 */
#include "dialogs/commands/DTempoMetronomo.h"

#include "edit/structure/MeasureNumbering.h"

#include <QSlider>

#include <algorithm>

namespace {

using ui::ControlKind;
using DInDTempoMetronomo = DTempoMetronomo;

constexpr int kDTempoMetronomoRangeBox = 2001;
constexpr int kTempoBox = 2002;
constexpr int kDTempoMetronomoFieldWidth = 28;
// Slider position for the opening tempo: 300 - 200 = 100, the value OnInitDialog puts in the
// metronome field. The two must change together.
constexpr int kStartPosition = 200;

ui::DialogTemplate TempoTemplate() {
    const QRect width(0, 0, kDTempoMetronomoFieldWidth, 0);
    // clang-format off
    ui::DialogTemplate t{.id = DInDTempoMetronomo::kTemplate, .caption = "Tempo", .controls = {
        {.id = kDTempoMetronomoRangeBox, .kind = ControlKind::GroupBox, .cell = {0, 0}},
        {.kind = ControlKind::Static, .text = "Du battement", .cell = {1, 0}, .box = kDTempoMetronomoRangeBox},
        {.id = DInDTempoMetronomo::kFromBeatField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {1, 1}, .box = kDTempoMetronomoRangeBox},
        {.kind = ControlKind::Static, .text = "au battement", .cell = {1, 3}, .box = kDTempoMetronomoRangeBox},
        {.id = DInDTempoMetronomo::kToBeatField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {1, 4}, .box = kDTempoMetronomoRangeBox},
        {.id = kTempoBox, .kind = ControlKind::GroupBox, .cell = {1, 0}},
        {.id = DInDTempoMetronomo::kMetronome, .kind = ControlKind::RadioButton, .text = "Métronome:", .style = ui::kGroup, .cell = {0, 0, 1, 2}, .box = kTempoBox},
        {.id = DInDTempoMetronomo::kMetronomeField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {0, 2}, .box = kTempoBox},
        {.id = DInDTempoMetronomo::kSlider, .kind = ControlKind::Slider, .style = ui::kVertical, .cell = {0, 3, 5, 1}, .box = kTempoBox},
        {.kind = ControlKind::Static, .text = "300", .cell = {0, 4}, .box = kTempoBox},
        {.kind = ControlKind::Static, .text = "150", .cell = {2, 4}, .box = kTempoBox},
        {.kind = ControlKind::Static, .text = "0", .cell = {4, 4}, .box = kTempoBox},
        {.id = DInDTempoMetronomo::kTempoChange, .kind = ControlKind::RadioButton, .text = "Accelerando-rallentando:", .cell = {1, 0, 1, 3}, .box = kTempoBox},
        {.kind = ControlKind::Static, .text = "valeur de depart", .cell = {2, 1}, .box = kTempoBox},
        {.id = DInDTempoMetronomo::kStartField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {2, 2}, .box = kTempoBox},
        {.kind = ControlKind::Static, .text = "valeur d'arrivée", .cell = {3, 1}, .box = kTempoBox},
        {.id = DInDTempoMetronomo::kEndField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {3, 2}, .box = kTempoBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
    MeasureRangeFields::InsertControls(t, kDTempoMetronomoRangeBox);
    return t;
}

} // namespace

DTempoMetronomo::DTempoMetronomo(Document* document, QWidget* parent)
    : ui::Dialog(TempoTemplate(), parent), _document(document), _range(*this, document, HeldValue::kTempo) {
    _range.OnChange([this] { OnMeasuresChanged(); });
    // Each beat keeps within its own measure's beats.
    OnNotify(kFromBeatField, ui::Notification::Changed,
             [this] { _fromBeat = int16_t(BoundItemInt(kFromBeatField, 1, BeatsOf(_range.From()))); });
    // The bound is worked out at each edit, so it follows the last measure chosen at that moment.
    OnNotify(kToBeatField, ui::Notification::Changed,
             [this] { _toBeat = int16_t(BoundItemInt(kToBeatField, 1, BeatsOf(_range.To()))); });
    OnNotify(kMetronomeField, ui::Notification::Changed, [this] { OnMetronomeChanged(); });
    OnNotify(kStartField, ui::Notification::Changed, [this] {
        _startValue = int16_t(BoundItemInt(kStartField, kMinTempo, kMaxTempo));
        ChooseForm(kFormChange);
    });
    OnNotify(kEndField, ui::Notification::Changed, [this] {
        _endValue = int16_t(BoundItemInt(kEndField, kMinTempo, kMaxTempo));
        ChooseForm(kFormChange);
    });
    OnNotify(kSlider, ui::Notification::Scrolled, [this] { OnSliderMoved(); });
    // Entering the field is enough to choose the metronome form, without typing. The slider is set
    // again from _metronome so that both show the same tempo.
    OnNotify(kMetronomeField, ui::Notification::FocusGained, [this] {
        Item(kSlider).SetPos(kMaxTempo - _metronome);
        ChooseForm(kFormMetronome);
    });
    for (int field : {kStartField, kEndField})
        OnNotify(field, ui::Notification::FocusGained, [this] { ChooseForm(kFormChange); });
    // The buttons already show the user's choice here, so only _form has to follow.
    OnRadioChoice(kMetronome, kTempoChange,
                  [this](int checked) { _form = checked == kMetronome ? kFormMetronome : kFormChange; });
}

bool DTempoMetronomo::OnInitDialog() {
    ui::DialogControl slider = Item(kSlider);
    // The range must come before the position: a QSlider keeps its value within its range, whose
    // default maximum is 99, and would cut 200 down.
    slider.SetRange(0, kMaxTempo);
    slider.SetPos(kStartPosition);
    // Tick marks and inversion exist only on Qt's slider class, so another kind of widget skips
    // them. A vertical QSlider has its minimum at the bottom; inverted, position 0 is at the top,
    // where it means 300.
    if (auto* bar = qobject_cast<QSlider*>(slider.Widget())) {
        bar->setTickPosition(QSlider::TicksLeft);
        bar->setTickInterval(kTickSpacing);
        // Its top stands for the highest tempo.
        bar->setInvertedAppearance(true);
    }
    _range.Initialise();
    SetItemInt(kFromBeatField, 1);
    SetItemInt(kMetronomeField, 100);
    SetItemInt(kStartField, 60);
    SetItemInt(kEndField, 60);
    // Needs the range initialised above, since the last measure decides the beat.
    _toBeat = int16_t(BeatsOf(_range.To()));
    SetItemInt(kToBeatField, _toBeat);
    // Comes last so that the dialog opens on the metronome form even when filling the start and
    // end fields has run their handlers, which choose the gradual change.
    ChooseForm(kFormMetronome);
    return true;
}

void DTempoMetronomo::ChooseForm(int16_t form) {
    CheckItem(kMetronome, form == kFormMetronome);
    CheckItem(kTempoChange, form != kFormMetronome);
    _form = form;
}

// The floor of 1 keeps the beat fields' bounds, 1 to this result, from being reversed when a
// measure reports no beats.
int DTempoMetronomo::BeatsOf(int16_t number) const {
    return std::max<int32_t>(1, MeasureBeatsAt(_document, number));
}

// Does nothing unless both beat fields exist, as both may be written. _shownToMeasure holds the
// last measure already handled, so changing just the first measure leaves a typed end beat alone.
// With start beat 4, moving to a first measure of 3 beats writes 3 in the field, whose own handler
// updates _fromBeat.
void DTempoMetronomo::OnMeasuresChanged() {
    if (!HasItem(kToBeatField) || !HasItem(kFromBeatField)) return;
    // A new last measure puts the end on its last beat.
    if (_range.To() != _shownToMeasure) {
        _shownToMeasure = _range.To();
        _toBeat = int16_t(BeatsOf(_range.To()));
        SetItemInt(kToBeatField, _toBeat);
    }
    // The start beat stays within the first measure's beats.
    if (_fromBeat > BeatsOf(_range.From())) SetItemInt(kFromBeatField, BeatsOf(_range.From()));
}

// The slider takes the mirrored value: a typed 120 puts it at 300 - 120 = 180.
void DTempoMetronomo::OnMetronomeChanged() {
    _metronome = int16_t(BoundItemInt(kMetronomeField, kMinTempo, kMaxTempo));
    Item(kSlider).SetPos(kMaxTempo - _metronome);
    ChooseForm(kFormMetronome);
}

// Writes the field alone; _metronome is set by OnMetronomeChanged, the field's change handler.
// Position 180 gives 120. The bottom, position 300, gives 0, which lies below kMinTempo and is
// bounded there.
void DTempoMetronomo::OnSliderMoved() {
    SetItemInt(kMetronomeField, kMaxTempo - Item(kSlider).Pos());
}
