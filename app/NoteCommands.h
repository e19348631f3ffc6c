#pragma once

#include <cstdint>

class CMainFrame;
enum class AccidentalCommandKind : int16_t;
class Document;

// The handlers of the menu "Notes" whose operations exist: "En haut" and
// "En bas" turn the stems of the selected chords of the tool bar's voice on
// the current page, and "Dièse", "Bémol", "Bécarre" and "Enharmonique"
// change the alteration of its selected notes, each in one edit step
// followed by the window's update; "Grouper sur le temps" re-beams them
// by the beat in the same way, and "Liaisons" ties and unties them; and
// "Espacement" re-spaces the voices of a range of measures in proportion to
// their durations, in one edit step followed by a full redraw.
class NoteCommands {
public:
    static void Register(CMainFrame& frame);

    static void TurnStems(bool up);
    static void ChangeAccidentals(AccidentalCommandKind kind);
    // "Grouper sur le temps": re-beams the selected chords and rests of the
    // tool bar's voice by the beat grouping of the note preferences, one
    // edit step followed by the window's update.
    static void GroupOnBeat();
    // "Grouper la sélection": beams the selected chords and rests of the tool
    // bar's voice by hand, one beam per run and measure, or removes their
    // beams when they have some; one edit step followed by the window's update.
    static void GroupSelection();
    // "Chaises": merges the selected chords of neighbouring staves that sound
    // together and beams them across the staves, or removes such beams and
    // splits the chords again; one edit step, then the marked area goes and
    // the whole window is drawn again.
    static void CrossStaffBeams();
    // "Liaisons": ties the selected pairs of equal notes of consecutive
    // chords of the tool bar's voice on the current page and unties the
    // selected pairs that are tied, one edit step followed by the window's
    // update.
    static void ToggleTies();
    // "Montrer-Cacher": hides the selected symbols of one kind that are shown
    // and shows those that are hidden, over the current page, one edit step
    // followed by the window's update.
    enum class HiddenKind { kRests, kStems, kNotes, kTuplets };
    static void ToggleHidden(HiddenKind kind);

    // What "Transposition" asks for: direction, mode, octaves and the
    // chromatic and diatonic interval choices (the codes of Transposition.h).
    struct TransposeChoice {
        int16_t direction;
        int16_t mode;
        int32_t octaves;
        int16_t chromatic;
        int32_t diatonic;
    };
    // Keeps the choice in the document's note settings and transposes the
    // selected notes of the current page in one edit step followed by the
    // window's update. The transposition dialog will ask for the choice.
    static void Transpose(TransposeChoice choice);

    // What "Changer la vélocité" asks for: one velocity, or a ramp from start to end.
    struct VelocityChoice {
        bool single;
        int16_t value;
        int16_t start;
        int16_t end;
    };
    // Keeps the choice in the document's "NotePref" and gives the selected
    // notes of the current page, of every staff and every voice whichever
    // voice the tool bar shows, the velocity or a ramp across the measures
    // they lie in, each voice its own ramp over its own notes, all in one
    // edit step. Only the sound changes, so the window is not drawn again.
    static void ChangeVelocity(VelocityChoice choice);
    // Whether the current page has notes selected for "Changer la vélocité".
    static bool HasVelocityNotes();

    // "Changer les durées": keeps the value code and dot count in the
    // document's note settings and gives the selected notes of the current
    // page that value and dots, one edit step followed by the window's
    // update. The durations dialog will ask for them.
    static void ChangeDurations(int16_t value, int16_t dots);

    // What "Articulations" asks for: the kind, the apply mode and the filter.
    struct ArticulationChoiceSet {
        int16_t kind;
        int16_t mode;
        int32_t valueChoice;
        int16_t dots;
        int32_t numerator;
        int32_t denominator;
    };
    // Keeps the choice in the document's note settings and puts the
    // articulation on the selected notes of the current page, one edit step
    // followed by the window's update. The articulations dialog will ask for it.
    static void Articulate(ArticulationChoiceSet choice);

    // "Ajouter une barre", "Supprimer une barre", "Inverser les barres": the
    // beam lines of the selected notes of the current page, every voice, one
    // edit step followed by the window's update.
    static void ChangeBeamLines(int command);

    // The note settings' head shape, head size, stem height and accidental
    // spacing given to the selected notes and stems of the current page, one
    // edit step followed by the window's update. The notes dialog will store
    // the settings first.
    static void ApplyNoteLayout(int16_t shape);

    // "Barres automatiques" and "Espacement automatique": the document's
    // switch of automatic beaming or spacing turned over and published, in
    // one edit step, so that Undo takes it back. Enabled while a score
    // window is current and the score neither plays nor records; checked
    // while the switch is on.
    enum class NoteSwitch { kAutoBeaming, kAutoSpacing };
    static void ToggleSwitch(NoteSwitch which);
    static bool IsSwitchOn(Document* document, NoteSwitch which);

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
