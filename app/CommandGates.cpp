/*
 * Answers whether a shell command can run yet, from two places: a table that maps ranges of
 * command ids to the subsystem they need, and a switch that says which subsystems are built.
 * WaitingFor joins the two, and IsReady in the header asks only whether it gives None. Nothing
 * here changes at run time, so a command's answer is fixed when the program is compiled.
 */
#include "app/CommandGates.h"

#include "resources/CommandIds.h"

namespace {

using SInCommandGates = Subsystem;

// clang-format off
const std::vector<CommandGate> kGates = {
    // File
    {kCmdFileOpen, kCmdFileOpen, SInCommandGates::ScoreWindow}, // "&Ouvrir..."
    {kCmdFileSave, kCmdFileSaveAs, SInCommandGates::ScoreWindow}, // "&Enregistrer", "En&registrer sous..."
    {kCmdFilePrintSetup, kCmdFilePrintPreview, SInCommandGates::Printing}, // print set-up, print, print direct, preview
    // Edit
    {kCmdEditUndo, kCmdEditRedo, SInCommandGates::ScoreWindow}, // undo, redo
    // View
    {kCmdShowAllPalettes, kCmdShowAllPalettes, SInCommandGates::Playback}, // also refreshes the transport and counter
    {kCmdZoom50, kCmdZoom400, SInCommandGates::ScoreWindow}, // fixed zooms
    {kCmdZoomFitPage, kCmdZoomFitWidth, SInCommandGates::ScoreWindow}, // fit zooms
    // Tools
    {kCmdHideHandles, kCmdHideHandles, SInCommandGates::ControlPoints}, // hide every handle
    {kCmdHandlesStems, kCmdHandlesSlurs, SInCommandGates::ControlPoints}, // handle kinds
    {kCmdHandlesTuplets, kCmdHandlesTuplets, SInCommandGates::ControlPoints},
    {kCmdHandlesLines, kCmdHandlesLines, SInCommandGates::ControlPoints}, // the handles of graphic objects
    {kCmdHandlesRectangles, kCmdHandlesRectangles, SInCommandGates::ControlPoints},
    {kCmdHandlesGroups, kCmdHandlesEllipses, SInCommandGates::ControlPoints},
    {kCmdHandleLeft, kCmdHandleDown, SInCommandGates::ControlPoints}, // handle moves by arrow keys
    // Main toolbar
    {kCmdRedraw, kCmdRedraw, SInCommandGates::ScoreWindow}, // redraw
    // Graphics palette and graphic-object commands
    {kCmdGraphicsLine, kCmdGraphicsSpecialLineMenu, SInCommandGates::GraphicObjects},
    {kCmdGraphicsThicknessMenu, kCmdGraphicsThicknessMenu, SInCommandGates::GraphicObjects},
    {kCmdGroupGraphics, kCmdUngroupGraphics, SInCommandGates::GraphicObjects},
    {kCmdLineTypeFirst, kCmdLineTypeLast, SInCommandGates::GraphicObjects},
    {kCmdSpecialLineFirst, kCmdLineThicknessLast, SInCommandGates::GraphicObjects},
};
// clang-format on

} // namespace

const std::vector<CommandGate>& CommandGates::Table() {
    return kGates;
}

// With no default label, a compiler that warns about unhandled enumerators points here when
// Subsystem gains a value; until it gets a case, the return after the switch treats it as not
// built.
bool CommandGates::SubsystemBuilt(Subsystem subsystem) {
    // Flip a subsystem here when it lands.
    switch (subsystem) {
    case SInCommandGates::None:
        return true;
    case SInCommandGates::ScoreWindow:
    case SInCommandGates::Printing:
    case SInCommandGates::ControlPoints:
    case SInCommandGates::GraphicObjects:
        return true;
    case SInCommandGates::CommandLayer:
    case SInCommandGates::NewDocumentWizard:
    case SInCommandGates::OptionDialogs:
    case SInCommandGates::CommandDialogs:
    case SInCommandGates::EditingOperations:
    case SInCommandGates::Clipboard:
    case SInCommandGates::Playback:
    case SInCommandGates::MidiFiles:
        return false;
    }
    return false;
}

// Looks for the first row whose range holds the command, both ends included. Since whole numeric
// ranges are tested, an id inserted between first and last takes on that row's need, and where
// rows overlap the earlier one decides.
Subsystem CommandGates::Needs(int command) {
    for (const CommandGate& gate : kGates)
        if (command >= gate.first && command <= gate.last) return gate.needs;
    // A command no row covers comes out as ready, so one that waits for a subsystem has to be
    // listed in kGates.
    return SInCommandGates::None;
}

// For example, kCmdShowAllPalettes needs Playback, which is not built, so Playback comes back;
// kCmdFileOpen needs ScoreWindow, which is built, so the answer is None.
Subsystem CommandGates::WaitingFor(int command) {
    const Subsystem needs = Needs(command);
    return SubsystemBuilt(needs) ? SInCommandGates::None : needs;
}

// The phrases are string literals, valid for the whole run and not to be freed; a value outside
// the enumeration gives an empty string rather than null.
const char* CommandGates::Name(Subsystem subsystem) {
    switch (subsystem) {
    case SInCommandGates::None:
        return "nothing";
    case SInCommandGates::ScoreWindow:
        return "the score window";
    case SInCommandGates::CommandLayer:
        return "the command layer's view and mode commands";
    case SInCommandGates::NewDocumentWizard:
        return "the new-document wizard";
    case SInCommandGates::OptionDialogs:
        return "the option and preference dialogs";
    case SInCommandGates::CommandDialogs:
        return "the score command dialogs";
    case SInCommandGates::EditingOperations:
        return "the score editing operations";
    case SInCommandGates::Clipboard:
        return "the selection and clipboard";
        return "the insertion tools";
    case SInCommandGates::ControlPoints:
        return "the control points";
    case SInCommandGates::GraphicObjects:
        return "the graphic objects";
    case SInCommandGates::Playback:
        return "playback and MIDI output";
    case SInCommandGates::MidiFiles:
        return "MIDI files";
    case SInCommandGates::Printing:
        return "printing";
    }
    return "";
}
