#pragma once

#include <cstdint>
#include <vector>

class BeamMarker;
class Document;
class GraphicPort;
class Stem;
class WindowSheet;

// When a member of a beam goes, the whole beam goes: every marker leaves its
// stem or rest and the beam, each remaining stem whose value needs a flag
// (eighths and shorter, not the double whole) gets its flag back with the
// default stem length, and the beam is destroyed. Inside an edit step.

// A stem is deleted with its last note. The markers are erased first. Unless
// noSplit, every other stem of the beam whose notes lie on several staves is
// first split into one chord symbol and stem per staff, as a cross-staff
// chord cannot stand without its beam; the old stems are destroyed once
// their markers are gone, and an old chord symbol only when nothing else
// stands in it.
void DissolveBeam(GraphicPort* port, WindowSheet* sheet, Document* document, Stem* deletedStem,
                  BeamMarker* marker, bool noSplit);
// A rest that the user deletes was in the beam; its marker is erased with the
// others and unlinked from it.
void DissolveRestBeam(GraphicPort* port, WindowSheet* sheet, Document* document, BeamMarker* marker);
// A rest destroyed with its voice: its marker is already out of it, and
// nothing is erased, as the structure around it is being destroyed.
void DissolveBeamOfDestroyedRest(GraphicPort* port, Document* document, BeamMarker* marker);

// Gives a stem whose value (its chord symbol's) needs a flag the default stem length and the flag
// of its value and direction (the grace glyph for grace notes); any other
// stem is left as it is.
void AddStemFlag(GraphicPort* port, Document* document, Stem* stem);
// Whether a stem of that value carries a flag when it has no beam.
bool ValueNeedsFlag(uint8_t valueCode);

// Splits a stem whose notes lie on several staves: per run of notes on one
// staff a new chord symbol of the old value, placed after the old one in the
// measure, holding the chords of those notes and a clone of the stem that
// takes the notes (and its flag when its value needs one). The old chord
// symbol is destroyed only when nothing else stands in it (another voice's
// chord and stem may). The old stem keeps its attributes and leaves its
// chord symbol; it is returned so that the caller destroys it once they are
// gone (null, and nothing done, for a stem in no measure). The new stems are
// appended to newStems when it is given.
Stem* SplitStemByStaff(GraphicPort* port, WindowSheet* sheet, Document* document, Stem* stem,
                       std::vector<Stem*>* newStems);
