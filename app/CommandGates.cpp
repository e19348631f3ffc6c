#include "app/CommandGates.h"

namespace {

using S = Subsystem;

// clang-format off
const std::vector<CommandGate> kGates = {
    // File
    {57600, 57600, S::NewDocumentWizard},   // "&Nouveau"
    {57601, 57601, S::ScoreWindow},         // "&Ouvrir..."
    {57603, 57604, S::ScoreWindow},         // "&Enregistrer", "En&registrer sous..."
    {57616, 57631, S::CommandLayer},        // recent files
    {32771, 32772, S::MidiFiles},           // "Exporter MIDI", "Importer MIDI"
    {57606, 57609, S::Printing},            // print set-up, print, print direct, preview
    {32773, 32773, S::OptionDialogs},       // "Préférences"
    // Edit
    {57643, 57644, S::ScoreWindow},         // undo, redo
    {57634, 57635, S::Clipboard},           // copy, cut
    {57637, 57637, S::Clipboard},           // paste
    {32774, 32774, S::Clipboard},           // "Effacer"
    // View
    {32775, 32775, S::CommandDialogs},      // tool bar set-up
    {32859, 32859, S::Playback},            // "Compteur"
    {32860, 32860, S::Playback},            // "Retour à la partition" (the mixer)
    {32873, 32873, S::Playback},            // show all palettes, the transport and counter refreshed
    {32875, 32875, S::Playback},            // "Audio" starts playback
    {33050, 33050, S::Playback},            // "Table de mixage"
    {33064, 33064, S::CommandLayer},        // "Aperçu" of the view menu (the zoom box follows)
    {33065, 33065, S::CommandLayer},        // "Marges"
    {33069, 33070, S::Playback},            // show the transport and counter palettes
    {33071, 33076, S::ScoreWindow},         // fixed zooms
    {33077, 33077, S::CommandDialogs},      // "Autres" zoom
    {33078, 33079, S::ScoreWindow},         // fit zooms
    {33080, 33081, S::CommandLayer},        // zoom steps
    {33082, 33082, S::CommandDialogs},      // "Options Montrer-Cacher"
    {33083, 33086, S::EditingOperations},   // show-hide of rests, stems, notes, tuplets
    // Score
    {32776, 32781, S::CommandDialogs},      // page layout .. key signature
    {32782, 32782, S::OptionDialogs},       // measure numbers
    {32783, 32783, S::CommandDialogs},      // bar lines
    {32784, 32784, S::OptionDialogs},       // voices
    {32786, 32787, S::OptionDialogs},       // spacing, instrument names
    {32788, 32797, S::CommandDialogs},      // per system/page, add, remove, endings, codas
    {32798, 32798, S::OptionDialogs},       // time-signature options
    {32800, 32801, S::EditingOperations},   // automatic centring
    {32802, 32803, S::OptionDialogs},       // repeat and tempo-mark options
    // Notes
    {32804, 32804, S::EditingOperations},   // ties
    {32805, 32805, S::CommandDialogs},      // tuplets
    {32807, 32807, S::CommandDialogs},      // spacing
    {32808, 32809, S::CommandLayer},         // the document's automatic beaming and spacing switches
    {32810, 32811, S::OptionDialogs},       // automatic beaming, sub-groups
    {32814, 32814, S::OptionDialogs},       // accidentals
    {32815, 32816, S::EditingOperations},   // stems up, down
    {32817, 32819, S::CommandDialogs},      // durations, articulations, transposition
    {32820, 32822, S::OptionDialogs},       // note, tie, tuplet options
    {32824, 32824, S::CommandDialogs},      // note heads
    {32900, 32901, S::EditingOperations},   // sharp, flat
    {33027, 33032, S::EditingOperations},   // beaming, cross-staff beams, sub-groups
    {33035, 33036, S::EditingOperations},   // natural, enharmonic
    {33088, 33088, S::OptionDialogs},       // grace notes
    // Tools
    {33041, 33041, S::ControlPoints},       // hide every handle
    {33042, 33042, S::CommandDialogs},      // part extraction
    {33043, 33043, S::OptionDialogs},       // dynamics values
    {33044, 33044, S::CommandDialogs},      // go to page
    {33045, 33049, S::ControlPoints},       // handle kinds
    {33055, 33055, S::ControlPoints},
    {33095, 33095, S::ControlPoints},
    {33104, 33104, S::ControlPoints},
    {33107, 33108, S::ControlPoints},
    {33090, 33090, S::CommandDialogs},      // font table
    {33109, 33112, S::ControlPoints},       // handle moves by arrow keys
    // MIDI
    {33051, 33053, S::Playback},            // play, stop, recording set-up
    {33118, 33118, S::Playback},            // "Panique"
    // Main toolbar
    {32829, 32831, S::CommandLayer},        // arrow, insert, eraser modes
    {32844, 32851, S::UserButtons},
    {32855, 32855, S::ScoreWindow},         // redraw
    {32862, 32862, S::CommandDialogs},      // go to page
    // Symbol palettes ("Notes" .. "Symbols 3")
    {32877, 32911, S::InsertionTools},
    {32912, 33024, S::InsertionTools},
    {33026, 33026, S::InsertionTools},
    {33037, 33040, S::InsertionTools},
    {33094, 33094, S::InsertionTools},
    // Graphics palette and graphic-object commands
    {33096, 33100, S::GraphicObjects},
    {33105, 33106, S::GraphicObjects},
    {33200, 33202, S::GraphicObjects},
    {33300, 33317, S::GraphicObjects},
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
        return true;
    case S::CommandLayer:
    case S::NewDocumentWizard:
    case S::OptionDialogs:
    case S::CommandDialogs:
    case S::EditingOperations:
    case S::Clipboard:
    case S::InsertionTools:
    case S::ControlPoints:
    case S::GraphicObjects:
    case S::UserButtons:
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
    case S::InsertionTools:
        return "the insertion tools";
    case S::ControlPoints:
        return "the control points";
    case S::GraphicObjects:
        return "the graphic objects";
    case S::UserButtons:
        return "the user toolbar buttons";
    case S::Playback:
        return "playback and MIDI output";
    case S::MidiFiles:
        return "MIDI files";
    case S::Printing:
        return "printing";
    }
    return "";
}
