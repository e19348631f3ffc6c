#pragma once

class ChordSymbol;
class MeasureStaff;
class Pause;
class Voice;
class VoiceSymbol;
class WindowSheet;

// The re-filing of parts of the context page after an edit: each object met
// by the walk (see PageWalker.h) is taken out of the context's sheet without
// erasing and filed again without drawing, so that its old and new cells are
// marked dirty for the next repaint of dirty cells.

void RedrawStaffMeasureSymbols(MeasureStaff* measureStaff);
void RedrawVoiceSymbolAttributes(VoiceSymbol* symbol);
void RedrawRestBeamMarkers(Pause* rest);
// Each voice symbol's attributes; a rest, then its beam markers.
void RedrawVoiceSymbols(Voice* voice);
void RedrawMeasureStaffVoices(MeasureStaff* measureStaff);
void RedrawChordNoteAttributes(ChordSymbol* chordSymbol);
void RedrawChordBeamMarkers(ChordSymbol* chordSymbol);
// Every marker of the beam that the first beam marker of the chord symbol's
// first stem belongs to; nothing when that stem carries no marker. A marker
// without its beam is a program error ("beam").
void RedrawBeamOfChord(ChordSymbol* chordSymbol);
// A chord symbol that an edit changed in place (its notes moved or turned,
// its stems turned, lengthened or fitted to a beam), with all that is drawn
// from it: the chord symbol, the attributes of each of its chords (dots,
// tuplet marks, articulations), its notes' attributes (signs, ties), every
// marker of every beam over its stems with the other chord symbols those
// beams fitted, and the handles shown for the stems (their ends moved). Every
// edit that changes a chord in place files it again through here, in the
// sheet of the window the edit works in: the drawing context is set to that
// window when it was left at another (a score drawn last in another window).
void RedrawChangedChord(WindowSheet* sheet, ChordSymbol* chordSymbol);
// The staff symbols and voices of the measure staff, then for each chord of its
// voices the chord symbol's note attributes, beam markers and the chord symbol.
void RedrawMeasureStaff(MeasureStaff* measureStaff);
