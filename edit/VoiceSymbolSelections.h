#pragma once

#include "display/Selection.h"

#include <cstdint>
#include <vector>

class DocStaffCrd;
class GraphicPort;
class Note;
class MeasureCrd;
class VoiceSymbol;
class VoiceSymbolCrd;
class VoiceSymbolElement;

// The builders of chords, rests, stems and notes of the marked area, read
// from the edit range and the drawn-object cache (see RegionSelections.h).
// A chord or rest is taken when its drawn object meets the marked area and
// its staff's band does too, when its voice is the given one (or the range
// shows all voices) and its document staff passes the filter.
//
// Score order: by measure number, then by document staff, then by voice
// number, then by the order of the symbols in their voice, so that the
// symbols of one voice of one staff always follow each other.

// VoiceSymbolElements of chords and rests, in score order.
Selection SelectVoiceSymbols(const DocStaffCrd& filter, int16_t voice);
// The same for the one measure that the coordinate names, every staff.
Selection SelectVoiceSymbolsOfMeasure(const MeasureCrd& measure, int16_t voice);
// StemElements: the stem of the first note of each selected chord, each once.
Selection SelectStems(GraphicPort* port, const DocStaffCrd& filter, int16_t voice);
// VoiceSymbolElements of the selected rests.
Selection SelectRests(GraphicPort* port, const DocStaffCrd& filter, int16_t voice);
// GenericNoteElements of the notes of the selected chords whose test point (a
// quarter line space above the head's centre, on the head's side of the stem)
// lies in the marked area.
Selection SelectNotes(GraphicPort* port, const DocStaffCrd& filter, int16_t voice);
// The notes of SelectNotes (grace notes too), in its order, for a command
// about to change or destroy what the sheet files: the region cache is
// cleared, so that the next selection reads the sheet afresh.
std::vector<Note*> SelectedNotesOf(GraphicPort* port, const DocStaffCrd& filter, int16_t voice);
// Whether the symbol's document staff is among SelectStavesInRegion.
bool IsOnSelectedStaff(VoiceSymbol* symbol);
// Links the element at its place in score order.
void InsertVoiceSymbolInOrder(Selection& selection, VoiceSymbolElement* element);
// Filters and completes the coordinate (its symbol set) and inserts an element
// for it in score order.
void AddVoiceSymbolInOrder(VoiceSymbolCrd& crd, const DocStaffCrd& filter, int16_t voice,
                           Selection& selection);
