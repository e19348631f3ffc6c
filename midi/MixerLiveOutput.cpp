#include "midi/MixerLiveOutput.h"

#include "midi/TaskPlay.h"
#include "model/notes/SoundPort.h"
#include "model/structure/document/SoundOutputReset.h"
#include "model/structure/staves/DocStaff.h"

#include <algorithm>

namespace {

constexpr int kLivePanLimit = 7;
constexpr int kLivePanCentre = 64;
constexpr int kLiveTopDataByte = 127;
constexpr int kLiveFirstChannel = 1;
constexpr int kLiveLastChannel = 16;
constexpr int kLiveFirstProgram = 1;
constexpr int kLiveLastProgram = 128;

MixerLiveOutput::Target gLiveTarget;

void ResetPlayingPort() {
    if (SoundPort* port = MixerLiveOutput::PlayingPort()) port->Reset();
}

bool LiveChannel(int channel) {
    return channel >= kLiveFirstChannel && channel <= kLiveLastChannel;
}

} // namespace

int16_t MixerLiveOutput::PanValue(int pan) {
    const int bounded = std::clamp(pan, -kLivePanLimit, kLivePanLimit);
    return int16_t(
        std::clamp(kLivePanCentre + bounded * kLivePanCentre / kLivePanLimit, 0, kLiveTopDataByte));
}

SoundPort* MixerLiveOutput::PlayingPort() {
    if (gLiveTarget) return gLiveTarget();
    TaskPlay& task = TaskPlay::Instance();
    return task.Active() ? task.Port() : nullptr;
}

void MixerLiveOutput::SetTarget(Target target) {
    gLiveTarget = std::move(target);
}

void MixerLiveOutput::Install() {
    InstallSoundOutputReset(&ResetPlayingPort);
}

void MixerLiveOutput::ProgramChanged(DocStaff* staff, int slot) {
    SoundPort* port = PlayingPort();
    if (!port || !staff) return;
    const int program = staff->GetProgram(slot);
    const int channel = staff->GetChannel(slot);
    if (!LiveChannel(channel) || program < kLiveFirstProgram || program > kLiveLastProgram) return;
    port->SetProgram(staff->GetPort(slot), uint8_t(channel), uint8_t(program));
}

void MixerLiveOutput::PanChanged(DocStaff* staff, int slot) {
    SoundPort* port = PlayingPort();
    if (!port || !staff || !LiveChannel(staff->GetChannel(slot))) return;
    port->SetPan(staff->GetPort(slot), uint8_t(staff->GetChannel(slot)), PanValue(staff->GetPan(slot)));
}
