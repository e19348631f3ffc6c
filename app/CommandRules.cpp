/*
 * Decides which main frame commands are enabled, from a ShellState that the caller fills in. Apply
 * first tries the commands with a case of their own, then falls back to the shared rule for those
 * in kSharedList, and reports whether it had a rule at all. Separately, RefusedWhileStepHeld asks
 * the memory manager whether an exclusive edit step is held and, if so, refuses every command that
 * ServesWhileStepHeld does not admit; Apply does not consult it.
 */
#include "app/CommandRules.h"

#include "app/PaletteCommands.h"
#include "platform/ui/CommandUpdate.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"

#include <algorithm>
#include <iterator>

namespace {

// clang-format off
// The 121 commands under the shared rule, by menu (the mixer stands once).
const int kSharedList[] = {
    kCmdFileNew, kCmdFileOpen, kCmdFileClose, kCmdFileSave, kCmdFileSaveAs, kCmdExportMidi, kCmdImportMidi,
    kCmdFilePrint, kCmdFilePrintPreview, kCmdFilePrintSetup, kCmdPreferences, kCmdAppExit, kCmdExportMac,
    kCmdEditCut, kCmdEditCopy, kCmdEditPaste, kCmdEditErase,
    kCmdHideAllPalettes, kCmdShowAllPalettes, kCmdPaletteGeneral, kCmdPaletteNotes, kCmdPaletteDynamics,
    kCmdPaletteClefs, kCmdPaletteArticulations, kCmdPaletteSymbols1, kCmdPaletteSymbols2, kCmdPaletteSymbols3,
    kCmdPaletteText, kCmdShowTransport, kCmdShowCounter, kCmdToolbarSetup,
    kCmdShowHideRests, kCmdShowHideStems, kCmdShowHideNotes, kCmdShowHideTuplets, kCmdBackToScore, kCmdMixer,
    kCmdViewStatusBar, kCmdShowHideOptions, kCmdZoomIn, kCmdZoomOut,
    kCmdPageLayout, kCmdStaffSetup, kCmdAddPages, kCmdAddMeasures, kCmdAddStaves, kCmdTempo,
    kCmdTimeSignature, kCmdChangeVelocity, kCmdKeySignature, kCmdMeasureNumbers, kCmdBarLines, kCmdEndings,
    kCmdCodas, kCmdRepeatOptions, kCmdVoiceOptions,
    kCmdTimeSignatureOptions, kCmdTempoMarkOptions, kCmdSpacingOptions, kCmdInstrumentNameOptions,
    kCmdCenterSystems, kCmdCenterStaves, kCmdMeasuresPerSystem, kCmdSystemsPerPage, kCmdRemovePages,
    kCmdRemoveMeasures, kCmdRemoveStaves,
    kCmdTies, kCmdTuplets, kCmdBeamOnBeat, kCmdBeamSelection, kCmdSubgroupAddBeam, kCmdSubgroupRemoveBeam,
    kCmdSubgroupInvertBeams, kCmdCrossStaffBeams, kCmdSpacing, kCmdAutoBeamingOptions, kCmdSubgroupOptions,
    kCmdNoteOptions, kCmdTieOptions, kCmdTupletOptions, kCmdAccidentalOptions,
    kCmdStemsUp, kCmdStemsDown, kCmdChangeDurations, kCmdArticulations, kCmdTransposition, kCmdSharp,
    kCmdFlat, kCmdNatural, kCmdEnharmonic, kCmdGraceNotes,
    kCmdHideHandles, kCmdPartExtraction, kCmdDynamicsOptions, kCmdGoToPage, kCmdFontTable, kCmdGroupGraphics,
    kCmdUngroupGraphics,
    kCmdRecordingSetup,
    kCmdWindowNew, kCmdWindowCascade, kCmdWindowTile, kCmdWindowArrange,
    kCmdAppAbout,
    kCmdRecentFileFirst + 1, kCmdRecentFileFirst + 2, kCmdRecentFileFirst + 3, kCmdRecentFileFirst + 4,
    kCmdRecentFileFirst + 5, kCmdRecentFileFirst + 6, kCmdRecentFileFirst + 7, kCmdRecentFileFirst + 8,
    kCmdRecentFileFirst + 9, kCmdRecentFileFirst + 10, kCmdRecentFileFirst + 11, kCmdRecentFileFirst + 12,
    kCmdRecentFileFirst + 13, kCmdRecentFileFirst + 14, kCmdRecentFileFirst + 15,
};
// clang-format on

// Enabled with no score window by the shared rule (the last recent file aside).
constexpr int kWithoutWindow[] = {kCmdAppAbout, kCmdHandlesGroups, kCmdAppExit,
                                  kCmdFileNew,  kCmdFileOpen,      kCmdImportMidi};

// Commands that have a case in Apply but are missing from kSharedList. kCmdMixer and
// kCmdBackToScore have cases too, yet stand in the shared list, so adding them here would put them
// twice in RuledCommands.
const int kRuled[] = {kCmdViewToolbar,     kCmdPlay,         kCmdStop,         kCmdPanic,
                      kCmdRecentFileFirst, kCmdSlantedBeams, kCmdHandlesGroups};

// Besides the zooms and the palettes' buttons, what serves while a recording holds its step.
const int kServingWhileStepHeld[] = {kCmdStop, kCmdPanic, kCmdZoomBox, kCmdInertA, kCmdInertB};

// The array is taken by reference so that its size survives for std::end; passed by value it would
// decay to a pointer.
template <typename Array> bool ContainsInCommandRules(const Array& array, int command) {
    return std::find(std::begin(array), std::end(array), command) != std::end(array);
}

} // namespace

bool CommandRules::InSharedList(int command) {
    return ContainsInCommandRules(kSharedList, command);
}

// Membership of kSharedList is not checked here; Apply does that first. While recording in a score
// window kCmdFileOpen gives false; with no window it gives true whatever the playing and recording
// flags say.
bool CommandRules::SharedRule(int command, const ShellState& state) {
    if (state.scoreWindow) return state.Idle() && command != kCmdWindowNew && command != kCmdExportMac;
    if (command == kCmdRecentFileFirst) return state.recentFilesPresent;
    return ContainsInCommandRules(kWithoutWindow, command);
}

// The switch has to come before the list: kCmdMixer and kCmdBackToScore are in both, and the
// shared rule would disable them during playback. The result says that a rule exists, not that the
// command is enabled.
bool CommandRules::Apply(int command, const ShellState& state, ui::CommandUpdate& update) {
    switch (command) {
    case kCmdPlay: // plays the current score window: none, nothing to play
        update.Enable(state.Idle() && state.scoreWindow);
        return true;
    case kCmdViewToolbar:
    case kCmdSlantedBeams:
    case kCmdHandlesGroups: // the group-handle toggle: enabled when idle
        update.Enable(state.Idle());
        return true;
    case kCmdStop:
        update.Enable(!state.Idle());
        return true;
    case kCmdPanic:
        update.Enable(true);
        return true;
    case kCmdMixer:
    case kCmdBackToScore: // the mixer also serves while the score plays, so that changes are heard at once
        update.Enable(state.scoreWindow && !state.recording);
        return true;
    case kCmdRecentFileFirst:
        // With a score window the state stays as the child frame left it.
        if (!state.scoreWindow) update.Enable(state.recentFilesPresent);
        return true;
    default:
        break;
    }
    // With no rule for the command, update is left untouched.
    if (!InSharedList(command)) return false;
    update.Enable(SharedRule(command, state));
    return true;
}

// Built on the first call and kept for the rest of the run, so the reference stays valid.
const std::vector<int>& CommandRules::RuledCommands() {
    static const std::vector<int> all = [] {
        std::vector<int> commands(std::begin(kSharedList), std::end(kSharedList));
        commands.insert(commands.end(), std::begin(kRuled), std::end(kRuled));
        return commands;
    }();
    return all;
}

bool CommandRules::ServesWhileStepHeld(int command) {
    if (ContainsInCommandRules(kServingWhileStepHeld, command)) return true;
    // This compares ids by number, so a new id placed between kCmdZoom50 and kCmdZoomOut would be
    // served during a recording without being named here.
    if (command >= kCmdZoom50 && command <= kCmdZoomOut) return true;
    if (command >= kCmdInertFirst && command <= kCmdInertLast) return true;
    return PaletteCommands::Find(command).has_value();
}

// Gives false without looking at the command when there is no memory manager or no exclusive step
// is held. With one held, kCmdStop still gives false and stays usable, since kServingWhileStepHeld
// lists it.
bool CommandRules::RefusedWhileStepHeld(int command) {
    MemoryManager* manager = MemoryManager::_instance;
    return manager && manager->ExclusiveStepHeld() && !ServesWhileStepHeld(command);
}
