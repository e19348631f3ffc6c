/*
 * Checks the command ids against each other and against the resources that use them. A table pairs
 * each listed constant with its spelling; one helper turns it into a map by value to catch two
 * names for one id, another into a set that also holds the unnamed ids inside First to Last runs.
 * The second test then walks the menus, the accelerator table and the tool bars and looks each
 * command up in that set. The table is kept by hand: a constant added to the header has to be
 * added here too, or a resource using it fails the lookup, unless a listed run covers it.
 */
#include "resources/CommandIds.h"
#include "platform/ui/AcceleratorTable.h"
#include "platform/ui/MenuResource.h"
#include "resources/ToolbarResource.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// One row of the table. The name serves the failure messages and also carries meaning: its ending
// marks the start or end of a run.
struct NamedId {
    CommandId id;
    const char* name;
};

// Takes value and text from the same token, so the two cannot drift apart: NAMED(kCmdFileNew)
// gives the constant and the string "kCmdFileNew". The token must be the constant itself, since
// the run search reads the spelling.
#define NAMED(id)                                                                                            \
    NamedId {                                                                                                \
        id, #id                                                                                              \
    }

// Every name of the command-id header.
const NamedId kNamedIds[] = {
    NAMED(kCmdFileNew),
    NAMED(kCmdFileOpen),
    NAMED(kCmdFileClose),
    NAMED(kCmdFileSave),
    NAMED(kCmdFileSaveAs),
    NAMED(kCmdFilePrintSetup),
    NAMED(kCmdFilePrint),
    NAMED(kCmdFilePrintDirect),
    NAMED(kCmdFilePrintPreview),
    NAMED(kCmdRecentFileFirst),
    NAMED(kCmdRecentFileLast),
    NAMED(kCmdExportMidi),
    NAMED(kCmdImportMidi),
    NAMED(kCmdExportMac),
    NAMED(kCmdPreferences),
    NAMED(kCmdAppExit),
    NAMED(kCmdEditCopy),
    NAMED(kCmdEditCut),
    NAMED(kCmdEditPaste),
    NAMED(kCmdEditUndo),
    NAMED(kCmdEditRedo),
    NAMED(kCmdEditErase),
    NAMED(kCmdPaletteGeneral),
    NAMED(kCmdPaletteNotes),
    NAMED(kCmdPaletteDynamics),
    NAMED(kCmdPaletteArticulations),
    NAMED(kCmdPaletteClefs),
    NAMED(kCmdPaletteText),
    NAMED(kCmdPaletteSymbols1),
    NAMED(kCmdPaletteSymbols2),
    NAMED(kCmdPaletteSymbols3),
    NAMED(kCmdShowAllPalettes),
    NAMED(kCmdHideAllPalettes),
    NAMED(kCmdPaletteAudio),
    NAMED(kCmdPaletteCounter),
    NAMED(kCmdShowTransport),
    NAMED(kCmdShowCounter),
    NAMED(kCmdZoom50),
    NAMED(kCmdZoom75),
    NAMED(kCmdZoom100),
    NAMED(kCmdZoom150),
    NAMED(kCmdZoom200),
    NAMED(kCmdZoom400),
    NAMED(kCmdZoomOther),
    NAMED(kCmdZoomFitPage),
    NAMED(kCmdZoomFitWidth),
    NAMED(kCmdZoomIn),
    NAMED(kCmdZoomOut),
    NAMED(kCmdViewPreview),
    NAMED(kCmdViewToolbar),
    NAMED(kCmdViewStatusBar),
    NAMED(kCmdToolbarSetup),
    NAMED(kCmdViewMargins),
    NAMED(kCmdShowHideRests),
    NAMED(kCmdShowHideStems),
    NAMED(kCmdShowHideNotes),
    NAMED(kCmdShowHideTuplets),
    NAMED(kCmdShowHideOptions),
    NAMED(kCmdBackToScore),
    NAMED(kCmdMixer),
    NAMED(kCmdPageLayout),
    NAMED(kCmdStaffSetup),
    NAMED(kCmdTempo),
    NAMED(kCmdTimeSignature),
    NAMED(kCmdChangeVelocity),
    NAMED(kCmdKeySignature),
    NAMED(kCmdMeasureNumbers),
    NAMED(kCmdBarLines),
    NAMED(kCmdVoiceOptions),
    NAMED(kCmdSpacingOptions),
    NAMED(kCmdInstrumentNameOptions),
    NAMED(kCmdMeasuresPerSystem),
    NAMED(kCmdSystemsPerPage),
    NAMED(kCmdAddPages),
    NAMED(kCmdAddMeasures),
    NAMED(kCmdAddStaves),
    NAMED(kCmdRemovePages),
    NAMED(kCmdRemoveMeasures),
    NAMED(kCmdRemoveStaves),
    NAMED(kCmdEndings),
    NAMED(kCmdCodas),
    NAMED(kCmdTimeSignatureOptions),
    NAMED(kCmdCenterSystems),
    NAMED(kCmdCenterStaves),
    NAMED(kCmdRepeatOptions),
    NAMED(kCmdTempoMarkOptions),
    NAMED(kCmdTies),
    NAMED(kCmdTuplets),
    NAMED(kCmdSpacing),
    NAMED(kCmdAutoBeaming),
    NAMED(kCmdAutoSpacing),
    NAMED(kCmdAutoBeamingOptions),
    NAMED(kCmdSubgroupOptions),
    NAMED(kCmdAccidentalOptions),
    NAMED(kCmdStemsUp),
    NAMED(kCmdStemsDown),
    NAMED(kCmdChangeDurations),
    NAMED(kCmdArticulations),
    NAMED(kCmdTransposition),
    NAMED(kCmdNoteOptions),
    NAMED(kCmdTieOptions),
    NAMED(kCmdTupletOptions),
    NAMED(kCmdNoteHeads),
    NAMED(kCmdSharp),
    NAMED(kCmdFlat),
    NAMED(kCmdBeamOnBeat),
    NAMED(kCmdBeamSelection),
    NAMED(kCmdCrossStaffBeams),
    NAMED(kCmdSubgroupAddBeam),
    NAMED(kCmdSubgroupRemoveBeam),
    NAMED(kCmdSubgroupInvertBeams),
    NAMED(kCmdNatural),
    NAMED(kCmdEnharmonic),
    NAMED(kCmdSlantedBeams),
    NAMED(kCmdGraceNotes),
    NAMED(kCmdHideHandles),
    NAMED(kCmdPartExtraction),
    NAMED(kCmdDynamicsOptions),
    NAMED(kCmdGoToPage),
    NAMED(kCmdHandlesStems),
    NAMED(kCmdHandlesTies),
    NAMED(kCmdHandlesStaves),
    NAMED(kCmdHandlesBarLine),
    NAMED(kCmdHandlesSlurs),
    NAMED(kCmdHandlesTuplets),
    NAMED(kCmdHandlesLines),
    NAMED(kCmdHandlesRectangles),
    NAMED(kCmdHandlesGroups),
    NAMED(kCmdHandlesEllipses),
    NAMED(kCmdFontTable),
    NAMED(kCmdHandleLeft),
    NAMED(kCmdHandleRight),
    NAMED(kCmdHandleUp),
    NAMED(kCmdHandleDown),
    NAMED(kCmdPlay),
    NAMED(kCmdStop),
    NAMED(kCmdRecordingSetup),
    NAMED(kCmdPanic),
    NAMED(kCmdWindowNew),
    NAMED(kCmdWindowArrange),
    NAMED(kCmdWindowCascade),
    NAMED(kCmdWindowTile),
    NAMED(kCmdAppAbout),
    NAMED(kCmdWindowListFirst),
    NAMED(kCmdWindowListLast),
    NAMED(kCmdZoomBox),
    NAMED(kCmdVoiceBox),
    NAMED(kCmdPageBox),
    NAMED(kCmdCursorArrow),
    NAMED(kCmdCursorInsert),
    NAMED(kCmdCursorEraser),
    NAMED(kCmdUserButtonFirst),
    NAMED(kCmdUserButtonLast),
    NAMED(kCmdToolbarDisabled),
    NAMED(kCmdRedraw),
    NAMED(kCmdToolbarGoToPage),
    NAMED(kCmdInertFirst),
    NAMED(kCmdInertLast),
    NAMED(kCmdInertA),
    NAMED(kCmdInertB),
    NAMED(kCmdToolDoubleWholeNote),
    NAMED(kCmdToolDoubleWholeRest),
    NAMED(kCmdToolWholeNote),
    NAMED(kCmdToolWholeRest),
    NAMED(kCmdToolHalfNote),
    NAMED(kCmdToolHalfRest),
    NAMED(kCmdToolQuarterNote),
    NAMED(kCmdToolQuarterRest),
    NAMED(kCmdToolEighthNote),
    NAMED(kCmdToolEighthRest),
    NAMED(kCmdTool16thNote),
    NAMED(kCmdTool16thRest),
    NAMED(kCmdTool32ndNote),
    NAMED(kCmdTool32ndRest),
    NAMED(kCmdTool64thNote),
    NAMED(kCmdTool64thRest),
    NAMED(kCmdTool128thNote),
    NAMED(kCmdTool128thRest),
    NAMED(kCmdToolGraceNoteSwitch),
    NAMED(kCmdToolDot),
    NAMED(kCmdToolDoubleDot),
    NAMED(kCmdToolTripleDot),
    NAMED(kCmdToolSharp),
    NAMED(kCmdToolFlat),
    NAMED(kCmdToolDoubleSharp),
    NAMED(kCmdToolNatural),
    NAMED(kCmdToolDoubleFlat),
    NAMED(kCmdToolAccidentalParenthesesSwitch),
    NAMED(kCmdToolQuarterSharp),
    NAMED(kCmdToolQuarterFlat),
    NAMED(kCmdToolThreeQuarterSharp),
    NAMED(kCmdToolThreeQuarterFlat),
    NAMED(kCmdToolNaturalUp),
    NAMED(kCmdToolNaturalDown),
    NAMED(kCmdToolDynamicsFirst),
    NAMED(kCmdToolDynamicsLast),
    NAMED(kCmdToolAccent),
    NAMED(kCmdToolDoubleAccent),
    NAMED(kCmdToolStaccato),
    NAMED(kCmdToolTenuto),
    NAMED(kCmdToolMarcatoUp),
    NAMED(kCmdToolMarcatoDown),
    NAMED(kCmdToolSmallMarcatoUp),
    NAMED(kCmdToolSmallMarcatoDown),
    NAMED(kCmdToolAccentTenuto),
    NAMED(kCmdToolTenutoAccent),
    NAMED(kCmdToolAccentStaccato),
    NAMED(kCmdToolStaccatoAccent),
    NAMED(kCmdToolTenutoStaccato),
    NAMED(kCmdToolStaccatoTenuto),
    NAMED(kCmdToolTrebleClef),
    NAMED(kCmdToolBassClef),
    NAMED(kCmdToolTrebleClefUp),
    NAMED(kCmdToolTrebleClefDown),
    NAMED(kCmdToolBassClefDown),
    NAMED(kCmdToolAltoClef),
    NAMED(kCmdToolCClefVariant),
    NAMED(kCmdToolPercussionClef),
    NAMED(kCmdToolLinesClef),
    NAMED(kCmdToolClefUnused),
    NAMED(kCmdToolText),
    NAMED(kCmdToolLyrics),
    NAMED(kCmdToolChordDiagram),
    NAMED(kCmdToolSymbols1First),
    NAMED(kCmdToolOrnamentParenthesesSwitch),
    NAMED(kCmdToolSymbols1Last),
    NAMED(kCmdToolSymbols2First),
    NAMED(kCmdToolSymbols2Last),
    NAMED(kCmdToolStringDamp),
    NAMED(kCmdToolSymbols3First),
    NAMED(kCmdToolSymbols3Last),
    NAMED(kCmdToolBartokPizzicatoBelow),
    NAMED(kCmdGraphicsLine),
    NAMED(kCmdGraphicsRectangle),
    NAMED(kCmdGraphicsEllipse),
    NAMED(kCmdGraphicsRoundRectangle),
    NAMED(kCmdGraphicsLineTypeMenu),
    NAMED(kCmdGraphicsSpecialLineMenu),
    NAMED(kCmdGraphicsThicknessMenu),
    NAMED(kCmdGroupGraphics),
    NAMED(kCmdUngroupGraphics),
    NAMED(kCmdSymbolLibrary),
    NAMED(kCmdLineTypeFirst),
    NAMED(kCmdLineTypeLast),
    NAMED(kCmdSpecialLineFirst),
    NAMED(kCmdSpecialLineLast),
    NAMED(kCmdLineThicknessFirst),
    NAMED(kCmdLineThicknessLast),
};

#undef NAMED

// The name of each id; an id given two names fails here.
std::map<CommandId, std::string> NamesById() {
    std::map<CommandId, std::string> names;
    for (const NamedId& named : kNamedIds) {
        // emplace leaves an existing entry alone, so on a clash the iterator points at the earlier
        // name and the message can show both.
        const auto [it, inserted] = names.emplace(named.id, named.name);
        // A non-fatal check lets the loop go on and report each clash; the fatal ASSERT macros
        // need a function that returns void.
        EXPECT_TRUE(inserted) << named.name << " has the value of " << it->second;
    }
    return names;
}

// The named ids with every id of each named run ("...First" to "...Last").
std::set<CommandId> NamedOrInARun() {
    std::set<CommandId> ids;
    // The first id of each run, keyed by the name without its ending: kCmdRecentFileFirst is
    // stored under "kCmdRecentFile".
    std::map<std::string, CommandId> firsts;
    for (const NamedId& named : kNamedIds) {
        ids.insert(named.id);
        const std::string name = named.name;
        // 5 is the length of "First". A first id with no matching last id adds just itself to the
        // set.
        if (name.ends_with("First")) firsts[name.substr(0, name.size() - 5)] = named.id;
    }
    // A second pass, so that a run is found even if its last id is listed before its first.
    for (const NamedId& named : kNamedIds) {
        const std::string name = named.name;
        if (!name.ends_with("Last")) continue;
        // 4 is the length of "Last"; what remains must equal the key stored above, so both names
        // of a run need the same stem.
        const auto first = firsts.find(name.substr(0, name.size() - 4));
        EXPECT_NE(first, firsts.end()) << name << " ends a run that has no first id";
        // The check above only records the failure; without this the end iterator would be
        // dereferenced below.
        if (first == firsts.end()) continue;
        // Strictly less: a run spans at least two ids. If the ends were swapped, the loop below
        // would add nothing.
        EXPECT_LT(first->second, named.id) << name;
        // Both ends are included. The ids between them have no name of their own in most runs, yet
        // a resource may carry them.
        for (CommandId id = first->second; id <= named.id; ++id)
            ids.insert(id);
    }
    return ids;
}

// Walks the menu tree depth first and appends to the caller's list, which is not cleared. A
// command found in two places is listed twice, which does no harm to a lookup.
void CollectMenuCommands(const std::vector<ui::MenuItem>& items, std::vector<int>& commands) {
    for (const ui::MenuItem& item : items) {
        // Items of a kind other than Command and Popup add nothing, so their command value is
        // never looked up.
        if (item.kind == ui::MenuItem::Kind::Command) commands.push_back(item.command);
        // A popup contributes only what it contains, at whatever depth; its own command value is
        // ignored.
        if (item.kind == ui::MenuItem::Kind::Popup) CollectMenuCommands(item.items, commands);
    }
}

} // namespace

TEST(CommandIdsTest, EveryNameHasItsOwnValueInTheCommandRange) {
    const std::map<CommandId, std::string> names = NamesById();
    // The map loses one entry for each name that repeats a value, so equal sizes mean that all
    // values differ.
    EXPECT_EQ(names.size(), std::size(kNamedIds));
    for (const NamedId& named : kNamedIds) {
        // Both limits belong to the range. Runs need no separate check: their ids lie between two
        // that are tested here.
        EXPECT_GE(named.id, kCommandIdMin) << named.name;
        EXPECT_LE(named.id, kCommandIdMax) << named.name;
    }
}

// The check goes one way: each command in a resource must be known, but a known id that no
// resource uses is not reported.
TEST(CommandIdsTest, EveryMenuItemAcceleratorAndButtonCarriesANamedId) {
    const std::set<CommandId> names = NamedOrInARun();
    // The number 128 occurs as a menu, a tool bar and an accelerator table; each kind has its own
    // Find, so these do not collide.
    constexpr int kMenus[] = {128, 129};
    constexpr int kToolbars[] = {128, 326, 330, 334, 336, 338, 340, 342, 344, 346};
    constexpr int kAcceleratorTable = 128;
    for (int menuId : kMenus) {
        const ui::MenuResource* menu = ui::MenuResource::Find(menuId);
        // Fatal, because the pointer is used right below; a missing menu ends the whole test, and
        // the resources after it go unchecked.
        ASSERT_NE(menu, nullptr) << menuId;
        // A new list for each menu, so a failure message names the menu that really holds the
        // command.
        std::vector<int> commands;
        CollectMenuCommands(menu->Popups(), commands);
        for (int command : commands)
            EXPECT_EQ(names.count(command), 1u) << "menu " << menuId << ": " << command;
    }
    // The same set serves the keys, so an accelerator may also carry an id from inside a run.
    const ui::AcceleratorTable* table = ui::AcceleratorTable::Find(kAcceleratorTable);
    ASSERT_NE(table, nullptr);
    for (const ui::Accelerator& entry : table->Entries())
        EXPECT_EQ(names.count(entry.command), 1u) << "accelerator: " << entry.command;
    for (int barId : kToolbars) {
        const ToolbarResource* bar = ToolbarResource::Find(barId);
        ASSERT_NE(bar, nullptr) << barId;
        // Buttons yields plain command numbers in which 0 stands for a gap; it has to be skipped
        // before the lookup, since it is no command.
        for (int command : bar->Buttons()) {
            if (command == 0) continue; // a separator
            // A set holds a value once at most, so the count is 1 for a known id and 0 otherwise.
            // The message gives the bar and the number, as an unknown id has no name to print.
            EXPECT_EQ(names.count(command), 1u) << "tool bar " << barId << ": " << command;
        }
    }
}
