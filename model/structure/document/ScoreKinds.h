#pragma once

#include "model/structure/document/ScoreClasses.h"

// The kind relations between score classes that coordinates rely on when one
// object fills two levels: a chord symbol is a measure symbol, a chord and a
// rest are voice symbols, a tuplet mark is a voice-symbol attribute, a tie mark
// is a note attribute, and staff-start and in-measure clefs are clefs. Each
// conversion keeps the address and maps null to null.

MeasureSymbol* AsMeasureSymbol(ChordSymbol* chordSymbol);
VoiceSymbol* AsVoiceSymbol(Chords* chord);
VoiceSymbol* AsVoiceSymbol(Pause* pause);
VoiceSymbolAttribute* AsVoiceSymbolAttribute(MarkIrreg* markIrreg);
NoteAttribute* AsNoteAttribute(MarkValue* markValue);
Claf* AsClaf(StaticClaf* staticClaf);
Claf* AsClaf(MovingClaf* movingClaf);

// Takes a clef as an in-measure clef without testing its kind: the caller
// knows that it is one.
MovingClaf* AsMovingClaf(Claf* claf);
