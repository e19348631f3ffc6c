#include "app/MidiSetupCommands.h"

#include "app/CMainFrame.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/RegistryPreferences.h"
#include "app/TransportBar.h"
#include "midi/DMixer.h"
#include "midi/DSettaggiMidi.h"
#include "midi/Mixer.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "resources/CommandIds.h"

#include <QToolButton>

namespace {

// Whether the mixer would open where the program's first-run settings put it.
bool MixerAtItsFirstRunPlace() {
    return GetPrefMixerX() == ProgramSettingDefault(kPrefFieldMixerX) &&
           GetPrefMixerY() == ProgramSettingDefault(kPrefFieldMixerY);
}

} // namespace

void MidiSetupCommands::Register(CMainFrame& frame) {
    frame.OnCommand(kCmdMixer, [&frame] { ToggleMixer(frame); });
    frame.OnCommand(kCmdBackToScore, &BackToScore);
    frame.OnCommand(kCmdRecordingSetup, &RunRecordingSetup);
}

void MidiSetupCommands::ToggleMixer(CMainFrame& frame) {
    if (Mixer::IsVisible()) {
        Mixer::Close();
        return;
    }
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    // Its first-run place lies over the page's first systems: a mixer the
    // user never moved opens beside them, as the playback palettes do.
    const bool firstPlace = !Mixer::IsOpen() && MixerAtItsFirstRunPlace();
    Mixer::Open(view);
    if (firstPlace && Mixer::Dialog()) frame.PlaceInTheBottomCorner(Mixer::Dialog());
}

void MidiSetupCommands::BackToScore() {
    Mixer::Hide();
    if (CZunaWinView* view = CommandContext::CurrentView()) view->setFocus();
}

void MidiSetupCommands::RunRecordingSetup() {
    DSettaggiMidi dialog;
    if (dialog.DoModal() != ui::kIdOk) return;
    // The transport palette's metronome button shows the switch now in force.
    if (TransportBar* transport = TransportBar::Instance())
        transport->MetronomeButton()->setChecked(GetPrefMetronomeOn() != 0);
    // Kept at once, not only when the program ends.
    SavePreferences();
}
