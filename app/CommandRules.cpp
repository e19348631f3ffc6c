#include "app/CommandRules.h"

#include "platform/ui/CommandUpdate.h"

#include <algorithm>
#include <iterator>

namespace {

// clang-format off
// The 121 commands under the shared rule, by menu (33050 stands once).
const int kSharedList[] = {
    57600, 57601, 57602, 57603, 57604, 32771, 32772, 57607, 57609, 57606, 32773, 57665, 33091,
    57635, 57634, 57637, 32774,
    32874, 32873, 33025, 32865, 32866, 32868, 32867, 32870, 32871, 32872, 32869, 33069, 33070, 32775,
    33083, 33084, 33085, 33086, 32860, 33050, 59393, 33082, 33080, 33081,
    32776, 32777, 32790, 32791, 32792, 32778, 32779, 32780, 32781, 32782, 32783, 32796, 32797, 32802, 32784,
    32798, 32803, 32786, 32787, 32800, 32801, 32788, 32789, 32793, 32794, 32795,
    32804, 32805, 33027, 33028, 33030, 33031, 33032, 33029, 32807, 32810, 32811, 32820, 32821, 32822, 32814,
    32815, 32816, 32817, 32818, 32819, 32900, 32901, 33035, 33036, 33088,
    33041, 33042, 33043, 33044, 33090, 33105, 33106,
    33053,
    57648, 57650, 57651, 57649,
    57664,
    57617, 57618, 57619, 57620, 57621, 57622, 57623, 57624, 57625, 57626, 57627, 57628, 57629, 57630, 57631,
};
// clang-format on

constexpr int kToolbarSwitch = 59392;
constexpr int kPlay = 33051;
constexpr int kStop = 33052;
constexpr int kPanic = 33118;
constexpr int kLastFile = 57616;
constexpr int kNewWindow = 57648;
constexpr int kExportMac = 33091;
constexpr int kSlantedBeams = 33087;

// Enabled with no score window by the shared rule (the last recent file aside).
constexpr int kWithoutWindow[] = {57664, 33107, 57665, 57600, 57601, 32772};

const int kRuled[] = {kToolbarSwitch, kPlay, kStop, kPanic, kLastFile, kSlantedBeams, 33107};

template <typename Array> bool Contains(const Array& array, int command) {
    return std::find(std::begin(array), std::end(array), command) != std::end(array);
}

} // namespace

bool CommandRules::InSharedList(int command) {
    return Contains(kSharedList, command);
}

bool CommandRules::SharedRule(int command, const ShellState& state) {
    if (state.scoreWindow) return state.Idle() && command != kNewWindow && command != kExportMac;
    if (command == kLastFile) return state.recentFilesPresent;
    return Contains(kWithoutWindow, command);
}

bool CommandRules::Apply(int command, const ShellState& state, ui::CommandUpdate& update) {
    switch (command) {
    case kToolbarSwitch:
    case kPlay:
    case kSlantedBeams:
    case 33107: // the group-handle toggle: enabled when idle
        update.Enable(state.Idle());
        return true;
    case kStop:
        update.Enable(!state.Idle());
        return true;
    case kPanic:
        update.Enable(true);
        return true;
    case kLastFile:
        // With a score window the state stays as the child frame left it.
        if (!state.scoreWindow) update.Enable(state.recentFilesPresent);
        return true;
    default:
        break;
    }
    if (!InSharedList(command)) return false;
    update.Enable(SharedRule(command, state));
    return true;
}

const std::vector<int>& CommandRules::RuledCommands() {
    static const std::vector<int> all = [] {
        std::vector<int> commands(std::begin(kSharedList), std::end(kSharedList));
        commands.insert(commands.end(), std::begin(kRuled), std::end(kRuled));
        return commands;
    }();
    return all;
}
