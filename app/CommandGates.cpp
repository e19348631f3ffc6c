#include "app/CommandGates.h"

#include "resources/CommandIds.h"

namespace {

using S = Subsystem;

// clang-format off
const std::vector<CommandGate> kGates = {
    // File
    {kCmdFileOpen, kCmdFileOpen, S::ScoreWindow}, // "&Ouvrir..."
    {kCmdFileSave, kCmdFileSaveAs, S::ScoreWindow}, // "&Enregistrer", "En&registrer sous..."
    {kCmdFilePrintSetup, kCmdFilePrintPreview, S::Printing}, // print set-up, print, print direct, preview
    // Edit
    {kCmdEditUndo, kCmdEditRedo, S::ScoreWindow}, // undo, redo
    // View
    {kCmdShowAllPalettes, kCmdShowAllPalettes, S::Playback}, // also refreshes the transport and counter
    {kCmdZoom50, kCmdZoom400, S::ScoreWindow}, // fixed zooms
    {kCmdZoomFitPage, kCmdZoomFitWidth, S::ScoreWindow}, // fit zooms
    // Tools
    {kCmdHideHandles, kCmdHideHandles, S::ControlPoints}, // hide every handle
    {kCmdHandlesStems, kCmdHandlesSlurs, S::ControlPoints}, // handle kinds
    {kCmdHandlesTuplets, kCmdHandlesTuplets, S::ControlPoints},
    {kCmdHandlesLines, kCmdHandlesLines, S::ControlPoints}, // the handles of graphic objects
    {kCmdHandlesRectangles, kCmdHandlesRectangles, S::ControlPoints},
    {kCmdHandlesGroups, kCmdHandlesEllipses, S::ControlPoints},
    {kCmdHandleLeft, kCmdHandleDown, S::ControlPoints}, // handle moves by arrow keys
    // Main toolbar
    {kCmdRedraw, kCmdRedraw, S::ScoreWindow}, // redraw
    // Graphics palette and graphic-object commands
    {kCmdGraphicsLine, kCmdGraphicsSpecialLineMenu, S::GraphicObjects},
    {kCmdGraphicsThicknessMenu, kCmdGraphicsThicknessMenu, S::GraphicObjects},
    {kCmdGroupGraphics, kCmdUngroupGraphics, S::GraphicObjects},
    {kCmdLineTypeFirst, kCmdLineTypeLast, S::GraphicObjects},
    {kCmdSpecialLineFirst, kCmdLineThicknessLast, S::GraphicObjects},
};
// clang-format on

} // namespace

const std::vector<CommandGate>& CommandGates::Table() {
    return kGates;
}

bool CommandGates::SubsystemBuilt(Subsystem subsystem) {
    // Flip a subsystem here when it lands.
    switch (subsystem) {
    case S::None:
        return true;
    case S::ScoreWindow:
    case S::Printing:
    case S::ControlPoints:
    case S::GraphicObjects:
        return true;
    case S::CommandLayer:
    case S::NewDocumentWizard:
    case S::OptionDialogs:
    case S::CommandDialogs:
    case S::EditingOperations:
    case S::Clipboard:
    case S::Playback:
    case S::MidiFiles:
        return false;
    }
    return false;
}

Subsystem CommandGates::Needs(int command) {
    for (const CommandGate& gate : kGates)
        if (command >= gate.first && command <= gate.last) return gate.needs;
    return S::None;
}

Subsystem CommandGates::WaitingFor(int command) {
    const Subsystem needs = Needs(command);
    return SubsystemBuilt(needs) ? S::None : needs;
}

const char* CommandGates::Name(Subsystem subsystem) {
    switch (subsystem) {
    case S::None:
        return "nothing";
    case S::ScoreWindow:
        return "the score window";
    case S::CommandLayer:
        return "the command layer's view and mode commands";
    case S::NewDocumentWizard:
        return "the new-document wizard";
    case S::OptionDialogs:
        return "the option and preference dialogs";
    case S::CommandDialogs:
        return "the score command dialogs";
    case S::EditingOperations:
        return "the score editing operations";
    case S::Clipboard:
        return "the selection and clipboard";
        return "the insertion tools";
    case S::ControlPoints:
        return "the control points";
    case S::GraphicObjects:
        return "the graphic objects";
    case S::Playback:
        return "playback and MIDI output";
    case S::MidiFiles:
        return "MIDI files";
    case S::Printing:
        return "printing";
    }
    return "";
}
