/*
 * Holds the recording and metronome settings while the dialog is open and writes them to the
 * preferences on OK. The constructor first brings the stored preferences into range and copies
 * them into members; ApplyRecordingSetup copies the members back and bounds the result again. The
 * two pages are child dialogs that receive this dialog, stacked in one host, and ShowPage keeps
 * the tab and the visible page in step.
 */
#include "midi/DSettaggiMidi.h"

#include "model/structure/preferences/ProgramSettings.h"

#include <QStackedLayout>

#include <algorithm>

namespace {

using ui::ControlKind;
using SInDSettaggiMidi = DSettaggiMidi;

const char* const kSetupTabLabels[] = {"Enregistrement", "Metrónome"};
// Must equal the number of tab labels, as a tab's index is also its page's index.
constexpr int kSetupPageCount = 2;
constexpr int kSetupFirstChannel = 1;
constexpr int kSetupLastChannel = 16;
constexpr int kSetupFirstLevel = 1;
constexpr int kSetupLastLevel = 8;
constexpr int kSetupTopDataByte = 127;
constexpr int kSetupLongestClick = 999;
constexpr int kSetupMostCountIn = 9;
constexpr int kSetupFirstChoice = -10; // no device chosen
constexpr int kSetupLastDevice = 255;

ui::DialogTemplate RecordingSetupTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = SInDSettaggiMidi::kTemplate, .caption = "Configuration de l'enregistrement", .laidOut = true};
    t.controls = {
        {.id = SInDSettaggiMidi::kTabs, .kind = ControlKind::Tab, .cell = {0, 0}},
        {.id = SInDSettaggiMidi::kPageHost, .kind = ControlKind::Static, .cell = {1, 0}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    };
    // clang-format on
    return t;
}

// Replaces a value out of range by the fallback instead of moving it to the nearest bound, which
// suits choices where the nearest one means something else.
int16_t WithinInDSettaggiMidi(int value, int low, int high, int fallback) {
    return int16_t(value >= low && value <= high ? value : fallback);
}

// A device number: -10 (none), -1 (the synthesiser) or a device; anything else is none.
int16_t SetupDevice(int value) {
    // The numbers from -9 to -2 lie between the two valid cases and also become -10, as does 256.
    return int16_t(
        value == kSetupFirstChoice || (value >= -1 && value <= kSetupLastDevice) ? value : kSetupFirstChoice);
}

} // namespace

DSettaggiMidi::DSettaggiMidi(QWidget* parent)
    : ui::Dialog(RecordingSetupTemplate(), parent), _pageA(this), _pageB(this) {
    // Must come before the reads below, so that the members start from values in range. It writes
    // to the preferences themselves, so its corrections stay even if the dialog is cancelled.
    BoundPreferences();
    _inputDevice = GetPrefMidiInDevice();
    _metronomePort = GetPrefMetronomePort();
    _stepRecording = GetPrefStepRecording();
    _inputChannel = GetPrefMidiInChannel();
    _quantize = GetPrefRecordQuantize();
    _beatNote = GetPrefBeatNote();
    _beatVelocity = GetPrefBeatVelocity();
    _beatLength = GetPrefBeatDuration();
    _measureNote = GetPrefBarNote();
    _measureVelocity = GetPrefBarVelocity();
    _measureLength = GetPrefBarDuration();
    _countIn = GetPrefCountInMeasures();
    _metronomeChannel = GetPrefMetronomeChannel();
    _metronomeOn = GetPrefMetronomeOn() != 0;
    _recordTuplets = GetPrefRecordTuplets() != 0;
    _tupletSizes = GetPrefTupletSizes();
    _tupletMinDivision = GetPrefTupletMinDivision();
    OnNotify(kTabs, ui::Notification::SelectionChanged, [this] { ShowPage(Item(kTabs).CurSel()); });
}

// Follows two rules. Choices such as devices, channels, switches and the quantize level fall back
// to a default: an input channel of 17 becomes 1, a metronome channel of 17 becomes 10, a quantize
// level of 0 becomes 6. Amounts such as notes, velocities, lengths and the count-in go to the
// nearest bound: a velocity of 200 becomes 127, a count-in of 12 becomes 9.
void DSettaggiMidi::BoundPreferences() {
    auto bound = [](int16_t value, int low, int high, int fallback) {
        return WithinInDSettaggiMidi(value, low, high, fallback);
    };
    SetPrefMidiInDevice(SetupDevice(GetPrefMidiInDevice()));
    SetPrefMetronomePort(SetupDevice(GetPrefMetronomePort()));
    SetPrefStepRecording(bound(GetPrefStepRecording(), 0, 1, 0));
    SetPrefMidiInChannel(bound(GetPrefMidiInChannel(), kSetupFirstChannel, kSetupLastChannel, 1));
    SetPrefMetronomeChannel(bound(GetPrefMetronomeChannel(), kSetupFirstChannel, kSetupLastChannel, 10));
    SetPrefRecordQuantize(bound(GetPrefRecordQuantize(), kSetupFirstLevel, kSetupLastLevel, 6));
    SetPrefMetronomeOn(bound(GetPrefMetronomeOn(), 0, 1, 0));
    SetPrefBeatNote(std::clamp<int>(GetPrefBeatNote(), 0, kSetupTopDataByte));
    SetPrefBeatVelocity(std::clamp<int>(GetPrefBeatVelocity(), 0, kSetupTopDataByte));
    SetPrefBarNote(std::clamp<int>(GetPrefBarNote(), 0, kSetupTopDataByte));
    SetPrefBarVelocity(std::clamp<int>(GetPrefBarVelocity(), 0, kSetupTopDataByte));
    SetPrefBeatDuration(std::clamp<int>(GetPrefBeatDuration(), 0, kSetupLongestClick));
    SetPrefBarDuration(std::clamp<int>(GetPrefBarDuration(), 0, kSetupLongestClick));
    SetPrefCountInMeasures(std::clamp<int>(GetPrefCountInMeasures(), 0, kSetupMostCountIn));
}

bool DSettaggiMidi::OnInitDialog() {
    ui::DialogControl tabs = Item(kTabs);
    for (const char* label : kSetupTabLabels)
        tabs.AddTab(QString::fromUtf8(label));
    QWidget* host = Item(kPageHost).Widget();
    auto* stack = new QStackedLayout(host);
    stack->setContentsMargins(0, 0, 0, 0);
    // The pages are of different classes, so both are cast to their common base to fit one list.
    for (ui::Dialog* page : {static_cast<ui::Dialog*>(&_pageA), static_cast<ui::Dialog*>(&_pageB)}) {
        page->CreateChild(host);
        stack->addWidget(page);
    }
    // Taken once both pages are in the stack, whose size hint covers the larger one; the host then
    // has room for either page.
    host->setMinimumSize(stack->sizeHint());
    ShowPage(0);
    return true;
}

void DSettaggiMidi::ShowPage(int index) {
    // Also drops the negative index of a tab bar without a selection, which would read outside the
    // array below.
    if (index < 0 || index >= kSetupPageCount) return;
    ui::Dialog* pages[kSetupPageCount] = {&_pageA, &_pageB};
    if (auto* stack = qobject_cast<QStackedLayout*>(Item(kPageHost).Widget()->layout()))
        stack->setCurrentWidget(pages[index]);
    // Visibility is set directly as well, so the right page shows even when the host's layout is
    // not a QStackedLayout.
    for (int page = 0; page < kSetupPageCount; ++page)
        pages[page]->setVisible(page == index);
    // The tab is set only if it differs. Should that raise SelectionChanged, ShowPage is entered
    // once more with the same index and stops here.
    if (Item(kTabs).CurSel() != index) Item(kTabs).SetCurSel(index);
}

// The only place that applies the members, so Cancel discards what was changed in the dialog.
void DSettaggiMidi::OnOK() {
    ui::Dialog::OnOK();
    ApplyRecordingSetup();
}

void DSettaggiMidi::ApplyRecordingSetup() const {
    SetPrefBeatNote(_beatNote);
    SetPrefBeatVelocity(_beatVelocity);
    SetPrefBeatDuration(_beatLength);
    SetPrefBarNote(_measureNote);
    SetPrefBarVelocity(_measureVelocity);
    SetPrefBarDuration(_measureLength);
    SetPrefCountInMeasures(_countIn);
    SetPrefRecordTuplets(_recordTuplets ? 1 : 0);
    SetPrefMetronomeOn(_metronomeOn ? 1 : 0);
    SetPrefMetronomePort(_metronomePort);
    SetPrefMidiInDevice(_inputDevice);
    SetPrefRecordQuantize(_quantize);
    SetPrefTupletSizes(_tupletSizes);
    SetPrefTupletMinDivision(_tupletMinDivision);
    SetPrefMetronomeChannel(_metronomeChannel);
    SetPrefMidiInChannel(_inputChannel);
    SetPrefStepRecording(_stepRecording);
    // The members may have been changed since the constructor bounded their sources, so the stored
    // values are checked again.
    BoundPreferences();
}
