#pragma once

#include "display/Selection.h"

#include <cstdint>
#include <vector>

class Beam;
class BeamMarker;
class BeamSymbol;
class Document;
class GraphicPort;
class VoiceSymbolCrd;
class WindowSheet;

// Beams by hand: the marked chords and rests of a voice that follow one
// another are joined under one beam per measure, whatever the beat grouping
// says, or their beams are removed when any of them is beamed already. The
// pass that turns a run of voice symbols into beams also makes the
// cross-staff beams (CrossStaffBeams.h).

// The command "Grouper la sélection": the beaming context from the document,
// then, for every document staff, the selected chords and rests of the voice
// (every voice when the tool bar shows them all): a staff holding only rests
// is left alone; one whose selection touches a beam loses those beams (a
// cross-staff beam stays); otherwise each run of neighbours in a voice is
// beamed. Every staff's selection is gathered before any beam changes, as
// the drawn objects of the area include markers that ungrouping deletes; the
// drawn-object cache is emptied at the end. Inside the caller's edit step.
void GroupSelection(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t voice);

// Unbeam (cross-staff beams kept) on the beam symbol of every voice symbol of
// the selection of VoiceSymbolElements; true when one of them was beamed,
// a cross-staff beam included.
bool UngroupSelection(GraphicPort* port, WindowSheet* sheet, Document* document, Selection& selection);

// Makes the beams of one run of voice symbols (VoiceSymbolElements, in
// order). With sub-group completion off, rests neither start, end nor join
// a beam; with it on, a rest joins, but gets no marker inside the group when
// stems on rests are off. An isolated beamable note gets a one-marker beam.
// Cross-staff: CrossBeams, linked first among the symbols of the measure of
// their first symbol, and symbols of one measure that cannot join do not
// end the beam. A group that ends on a symbol without a beam symbol fails
// with "beamSymbol".
void BeamVoiceSymbolRuns(GraphicPort* port, WindowSheet* sheet, Selection& run, bool crossStaff);
void BeamVoiceSymbolRuns(GraphicPort* port, WindowSheet* sheet, const std::vector<const VoiceSymbolCrd*>& run,
                         bool crossStaff);

// Cuts the symbols into runs: first grouped by document staff and voice
// number (keeping their order), then cut wherever a symbol is not the next
// or previous one of the run's last symbol in its voice. So a selection over
// interleaved voices gives one run per voice, not one per symbol.
std::vector<std::vector<const VoiceSymbolCrd*>> VoiceSymbolRuns(Selection& selection);

// The coordinates that the VoiceSymbolElements of the selection hold, in order.
std::vector<const VoiceSymbolCrd*> VoiceSymbolCrds(Selection& selection);

// Both lie in the same measure and have beam symbols beamable by value
// (from the eighth on, not the double whole).
bool CanBeamTogether(const VoiceSymbolCrd& a, const VoiceSymbolCrd& b);
// Its beam symbol is a stem beamable by value.
bool CanBeamAlone(const VoiceSymbolCrd& symbol);
// Hangs a new marker of the beam on the beam symbol at its place by position,
// its flags taken off (their glyphs given back); none when the symbol already
// carries a marker of this beam, or of another beam (which keeps it).
BeamMarker* AddBeamMarker(Document* document, Beam* beam, BeamSymbol* symbol);
// Some marker of the beam hangs on a stem.
bool HasNonRestMarker(Beam* beam);
