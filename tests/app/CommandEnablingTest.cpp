#include "ShellFixture.h"

#include "app/CommandRules.h"
#include "platform/ui/CommandUpdate.h"
#include "platform/ui/MenuResource.h"
#include "resources/CommandIds.h"
#include "resources/ShellMenus.h"
#include "resources/ToolbarResource.h"

#include <set>

namespace {

using ui::MenuItem;

void Collect(const std::vector<MenuItem>& items, std::set<int>& commands) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command) commands.insert(item.command);
        if (item.kind == MenuItem::Kind::Popup) Collect(item.items, commands);
    }
}

std::set<int> MenuCommands(int menu) {
    std::set<int> commands;
    RegisterShellMenus(); // the rule tests run without a started shell
    Collect(ui::MenuResource::Find(menu)->Popups(), commands);
    return commands;
}

// Every command a user can reach: both menus, the main toolbar, the palettes.
std::set<int> EveryCommand() {
    std::set<int> commands = MenuCommands(128);
    const std::set<int> document = MenuCommands(129);
    commands.insert(document.begin(), document.end());
    for (int bar : {128, 326, 330, 334, 336, 338, 340, 342, 344, 346})
        for (int command : ToolbarResource::Find(bar)->Buttons())
            if (command) commands.insert(command);
    for (int placeholder : {kCmdZoomBox, kCmdVoiceBox, kCmdPageBox})
        commands.erase(placeholder); // the boxes of the main toolbar
    return commands;
}

std::set<int> EnabledByRule(const std::set<int>& commands, const ShellState& state) {
    std::set<int> enabled;
    for (int command : commands) {
        ui::CommandUpdate update(command);
        if (CommandRules::Apply(command, state, update) && update.Enabled().value_or(false))
            enabled.insert(command);
    }
    return enabled;
}

} // namespace

TEST_F(ShellFixture, WithNoDocumentOnlyTheCommandsThatWorkWithoutOneAreEnabled) {
    std::set<int> enabled;
    for (int command : EveryCommand())
        if (app->EvaluateCommand(command).enabled) enabled.insert(command);
    // The rules allow the last file too, of which the list holds none. New,
    // Open and "Importer MIDI" work, "Panique" silences the MIDI outputs at
    // any time, and the toolbar's "Compteur" and the palette's "Audio" have no
    // rule of their own ("Audio" finds no score to play).
    // "Barres obliques" is a program setting: its rule enables it whenever
    // idle, though only the document menu shows it.
    EXPECT_EQ(enabled, (std::set<int>{kCmdFileNew, kCmdFileOpen, kCmdImportMidi, kCmdAppAbout, kCmdAppExit,
                                      kCmdViewToolbar, kCmdSlantedBeams, kCmdPanic, kCmdPaletteAudio,
                                      kCmdPaletteCounter}));
    EXPECT_TRUE(app->EvaluateCommand(kCmdImportMidi).handled);
}

TEST_F(ShellFixture, EveryEnabledCommandHasAHandlerWithAndWithoutAScore) {
    // A command that its rule enables runs something; the others are kept
    // disabled by their rules (New Window, "Exporter Mac", ids no one serves).
    for (bool withScore : {false, true}) {
        if (withScore) {
            ASSERT_NE(OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")), nullptr);
        }
        for (int command : EveryCommand()) {
            const ui::CommandState state = app->EvaluateCommand(command);
            if (state.enabled) {
                EXPECT_TRUE(state.handled) << command << (withScore ? " with a score" : "");
            }
        }
    }
    EXPECT_TRUE(app->EvaluateCommand(kCmdShowAllPalettes).enabled);
}

TEST(CommandRulesTest, TheMenuWithoutDocumentOffersWhatTheRulesAllow) {
    const std::set<int> menu = MenuCommands(128);
    ShellState state;
    EXPECT_EQ(EnabledByRule(menu, state), (std::set<int>{kCmdFileNew, kCmdFileOpen, kCmdImportMidi,
                                                         kCmdAppExit, kCmdViewToolbar, kCmdAppAbout}));
    state.recentFilesPresent = true;
    EXPECT_EQ(EnabledByRule(menu, state),
              (std::set<int>{kCmdFileNew, kCmdFileOpen, kCmdImportMidi, kCmdRecentFileFirst, kCmdAppExit,
                             kCmdViewToolbar, kCmdAppAbout}));
}

TEST(CommandRulesTest, WithAScoreWindowTheSharedRuleFollowsPlaybackAndRecording) {
    const struct {
        bool playing;
        bool recording;
        bool sharedEnabled;
        bool stopEnabled;
    } cases[] = {{false, false, true, false}, {true, false, false, true}, {false, true, false, true}};
    for (const auto& c : cases) {
        ShellState state{true, c.playing, c.recording, false};
        for (int command :
             {kCmdFileSave, kCmdPageLayout, kCmdMixer, kCmdWindowCascade, kCmdRecentFileFirst + 1})
            EXPECT_EQ(CommandRules::SharedRule(command, state), c.sharedEnabled) << command;
        EXPECT_FALSE(CommandRules::SharedRule(kCmdWindowNew, state));
        EXPECT_FALSE(CommandRules::SharedRule(kCmdExportMac, state));
        ui::CommandUpdate stop(kCmdStop), play(kCmdPlay), panic(kCmdPanic);
        CommandRules::Apply(kCmdStop, state, stop);
        CommandRules::Apply(kCmdPlay, state, play);
        CommandRules::Apply(kCmdPanic, state, panic);
        EXPECT_EQ(stop.Enabled(), c.stopEnabled);
        EXPECT_EQ(play.Enabled(), !c.stopEnabled);
        EXPECT_EQ(panic.Enabled(), true);
    }
}

TEST(CommandRulesTest, TheSharedListHoldsItsCommandsOnce) {
    int count = 0;
    for (int command = kCommandIdMin; command <= kCommandIdMax; ++command)
        count += CommandRules::InSharedList(command);
    EXPECT_EQ(count, 120); // 121 entries, "Table de mixage" standing twice
}
