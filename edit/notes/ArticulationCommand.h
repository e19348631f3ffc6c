#pragma once

#include <cstdint>

class Dot;
class GenericNote;
class GraphicPort;
class Irregular;
class Note;
class WindowSheet;

// "Articulations" of the Notes menu: one articulation kind (1 "_Accento_" ..
// 14 "_StaccatoPortato_") put on the selected notes of the edit range, either
// on every one or only on those of a note value, dot count and tuplet ratio.
// Putting the articulation on a note is the insertion tools' operation, which
// toggles an articulation of the same glyph off again; it is reached through
// a hook that the tools install at start-up.
namespace ArticulationChoice {
// The apply mode meaning every selected note; any other value filters.
constexpr int16_t kAllSelected = 115;
constexpr int16_t kFirstKind = 1;
constexpr int16_t kLastKind = 14;
} // namespace ArticulationChoice

// The palette glyph name of a kind; null outside 1 to 14.
const char* ArticulationGlyphName(int16_t kind);
// The value code of a dialog choice 1..9 (11, 1, 2, 4, 8 .. 128); any other
// choice is taken as a value code itself.
uint8_t ValueCodeOfChoice(int32_t choice);
// The last dot attribute of the note's chord, null without one.
Dot* LastDotOfChord(GenericNote* note);
// The tuplet of the last tuplet mark of the note's chord, null without one.
Irregular* LastTupletOfChord(GenericNote* note);
// Whether the note's chord has the value of the choice, the dots asked (no
// dot attribute matches 0 or less) and the tuplet ratio asked (1:1 or less
// for none).
bool NoteMatchesFilter(GenericNote* note, int32_t valueChoice, int16_t dots, int32_t numerator,
                       int32_t denominator);

// The insertion tools' articulation operation: puts the glyph on the note,
// or takes it off when the note already carries it.
using NoteArticulationHook = void (*)(GraphicPort* port, WindowSheet* sheet, Note* note,
                                      const char* glyphName);
void SetNoteArticulationHook(NoteArticulationHook hook);
bool HasNoteArticulationHook();

// The command: every document staff's selected notes of the voice that the
// mode or the filter lets through get the kind's articulation; then the
// drawn-object cache is emptied. Nothing without the hook or for a kind
// outside 1 to 14.
void ApplyArticulations(GraphicPort* port, WindowSheet* sheet, uint16_t voice, int16_t kind, int16_t mode,
                        int32_t valueChoice, int16_t dots, int32_t numerator, int32_t denominator);
