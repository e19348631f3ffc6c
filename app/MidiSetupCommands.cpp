#include "app/MidiSetupCommands.h"

#include "app/CMainFrame.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/RegistryPreferences.h"
#include "midi/DSettaggiMidi.h"
#include "midi/Mixer.h"
#include "resources/CommandIds.h"

void MidiSetupCommands::Register(CMainFrame& frame) {
    frame.OnCommand(kCmdMixer, &OpenMixer);
    frame.OnCommand(kCmdBackToScore, &BackToScore);
    frame.OnCommand(kCmdRecordingSetup, &RunRecordingSetup);
}

void MidiSetupCommands::OpenMixer() {
    if (CZunaWinView* view = CommandContext::CurrentView()) Mixer::Open(view);
}

void MidiSetupCommands::BackToScore() {
    Mixer::Hide();
    if (CZunaWinView* view = CommandContext::CurrentView()) view->setFocus();
}

void MidiSetupCommands::RunRecordingSetup() {
    DSettaggiMidi dialog;
    if (dialog.DoModal() != ui::kIdOk) return;
    // Kept at once, not only when the program ends.
    SavePreferences();
}
