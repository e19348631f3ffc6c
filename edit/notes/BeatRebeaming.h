#pragma once

#include <cstdint>
#include <vector>

class BeamSymbol;
class DocStaff;
class Document;
class GraphicPort;
class Voice;
class VoiceSymbol;
class WindowSheet;

// Re-beaming by the beat: every beam of a sequence of stems and rests is
// removed, then each is hung onto the beam of the one before it by the beat
// grouping of the beaming context (SetCurrentNotePref), and every finished
// beam is laid out and redrawn. Cross-staff beams are kept and passed over.
// Running a pass twice gives the same beams.

// The pass over a sequence of beam symbols in score order.
void RebeamBeamSymbols(GraphicPort* port, WindowSheet* sheet, const std::vector<BeamSymbol*>& symbols);
// The pass over every stem and rest of the voice (the rest itself, or the
// stem of the chord's first note).
void RebeamVoice(GraphicPort* port, WindowSheet* sheet, Voice* voice);
// The beam symbols of the voice in order.
std::vector<BeamSymbol*> VoiceBeamSymbols(Voice* voice);
// The beam symbols of the chords and rests, in their order.
std::vector<BeamSymbol*> BeamSymbolsOf(const std::vector<VoiceSymbol*>& symbols);

// The beam symbols of the chords and rests drawn in the selection area of the
// window that belong to the document staff and the voice (every voice when
// the tool bar shows them all), in score order: measure by measure, voice by
// voice, symbol by symbol.
std::vector<BeamSymbol*> SelectedBeamSymbols(GraphicPort* port, WindowSheet* sheet, DocStaff* docStaff,
                                             int16_t voice);
// The command "Grouper sur le temps": the beaming context from the document,
// then, for every document staff, the pass over its selected stems and rests
// of the voice. Every sequence is gathered before any beam changes, as the
// drawn objects the area holds include markers that the pass deletes; the
// drawn-object cache is emptied at the end.
void GroupOnBeat(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t voice);
// The pass of the Standard MIDI File import: voice 1 of every document staff
// (only the given one when one is given) inside the selection area.
void RebeamDocument(GraphicPort* port, WindowSheet* sheet, Document* document, DocStaff* only);
// The short pass of MIDI recording over the recorded symbols: cross-staff
// beams are not passed over and the finished beams are laid out, not redrawn.
void RebeamRecorded(GraphicPort* port, WindowSheet* sheet, Document* document,
                    const std::vector<BeamSymbol*>& symbols);
