#pragma once

#include <cstdint>

class CMainFrame;
enum class AccidentalCommandKind : int16_t;
class Document;

// The handlers of the menu "Notes" whose operations exist: "En haut" and
// "En bas" turn the stems of the selected chords of the tool bar's voice on
// the current page, and "Dièse", "Bémol", "Bécarre" and "Enharmonique"
// change the alteration of its selected notes, each in one edit step
// followed by the window's update; and
// "Espacement" re-spaces the voices of a range of measures in proportion to
// their durations, in one edit step followed by a full redraw.
class NoteCommands {
public:
    static void Register(CMainFrame& frame);

    static void TurnStems(bool up);
    static void ChangeAccidentals(AccidentalCommandKind kind);

    // What the spacing command asks for: the measure numbers and whether every
    // staff is spaced or only those of the selection.
    struct SpacingChoice {
        int16_t first;
        int16_t last;
        uint8_t allStaves;
    };
    // The choice the command starts from: the whole document, from its first
    // measure number to its last, and the document's "espacer toutes les
    // portées" switch. The spacing dialog will let the user change it.
    static SpacingChoice DefaultSpacing(Document* document);
    // Re-spaces the range of the current score window (exchanged when it is
    // given backwards), keeping the choice of staves in the note preferences.
    static void Respace(SpacingChoice choice);
};
