/*
 * Links the mixer and the score model to whatever is playing. Install hands ResetPlayingPort to
 * the model as its sound reset; StaffChanged and SendWaitingChanges go to the playing ZunaPlay and
 * do nothing when there is none. The port comes from the target when one is set, otherwise from
 * the active play task.
 */
#include "midi/MixerLiveOutput.h"

#include "midi/TaskPlay.h"
#include "midi/ZunaPlay.h"
#include "model/notes/SoundPort.h"
#include "model/structure/document/SoundOutputReset.h"
#include "model/structure/staves/DocStaff.h"

#include <algorithm>

namespace {

constexpr int kLivePanLimit = 7;
constexpr int kLivePanCentre = 64;
constexpr int kLiveTopDataByte = 127;

MixerLiveOutput::Target gLiveTarget;

void ResetPlayingPort() {
    // A mixer change reaches the player through its queue, which silences in order.
    if (MixerLiveOutput::InLiveChange()) return;
    if (SoundPort* port = MixerLiveOutput::PlayingPort()) port->Reset();
}

} // namespace

int16_t MixerLiveOutput::PanValue(int pan) {
    const int bounded = std::clamp(pan, -kLivePanLimit, kLivePanLimit);
    // The right end needs the clamp: pan 7 gives 64 + 64 = 128, bounded to 127, while -7 gives 0
    // and 3 gives 64 + 27 = 91.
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

void MixerLiveOutput::StaffChanged(DocStaff* staff) {
    if (ZunaPlay* player = ZunaPlay::Playing()) player->StaffChanged(staff);
}

void MixerLiveOutput::SendWaitingChanges() {
    if (ZunaPlay* player = ZunaPlay::Playing()) player->SendWaitingChanges();
}
