#pragma once

#include "model/structure/coordinates/ChordCrd.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/VoiceCrd.h"
#include "model/structure/coordinates/VoiceSymbolCrd.h"

class Beam;
class Chords;
class GenericNote;
class GraphicPort;
class NoteOn;
class VoiceSymbol;

// The passes of a part extraction that fill each extracted measure staff with
// the voices of its source measure staff: voices, chords, grace chords and
// rests in time order, chord symbols and stems, notes with their attributes,
// flags and beams, ties and tuplets, the playback events of all that, with
// the source notes' velocities. Shared objects are copied once and reached
// again through the buffers of Extraction(). They run inside an
// ExtractionSession; the extraction pool is current only while they make
// objects.

void ExtractVoices(GraphicPort* port, const MeasureStaffCrd& source, MeasureStaffCrd& extracted);
// True when at least one grace chord was copied.
bool ExtractVoiceSymbols(GraphicPort* port, const VoiceCrd& source, VoiceCrd& extracted);
void ExtractChord(GraphicPort* port, const ChordCrd& source, ChordCrd& extracted);
void ExtractRest(GraphicPort* port, const VoiceSymbolCrd& source, VoiceSymbolCrd& extracted);
// The accidentals, articulations, ornaments and tie marks of the note; a tie
// is copied once, at its first extracted mark.
void ExtractNoteAttributes(GraphicPort* port, const GenericNoteCrd& source, const GenericNoteCrd& extracted);
// The dots, tremolos, lyrics and tuplet marks of the chord or rest; a tuplet
// is copied once per measure staff, at its first extracted mark.
void ExtractVoiceSymbolAttributes(GraphicPort* port, const VoiceSymbolCrd& source,
                                  const VoiceSymbolCrd& extracted);
void CreateExtractedSoundEvents(GraphicPort* port, const VoiceCrd& voice, VoiceSymbol* symbol);
// Joins the events of the ties whose two notes both exist now.
void JoinExtractedTies(GraphicPort* port);
void CopyNoteVelocities(GraphicPort* port, const VoiceCrd& voice, Chords* extracted, Chords* source);
// The first note-on among the note's sound events; null when none.
NoteOn* FindNoteOnEvent(GenericNote* note);
// Puts the markers of an extracted beam back in horizontal order.
void ResortExtractedBeamMarkers(Beam* beam);
// After the whole range: ties of the part that reached only one of their
// notes are taken away, so that no tie with one end is saved.
void RemoveHalfExtractedTies(GraphicPort* port);
