#pragma once

#include "midi/ImportMeasureMap.h"
#include "midi/ImportTranscription.h"

#include <vector>

class DocStaff;
class Document;
class GraphicPort;
class Measure;
class MeasureStaff;
class VoiceSymbol;
class WindowSheet;

// Lays a transcribed recording into the entry voice of one staff: measure i
// of the transcription is measures[i]. Notes are written under the clef in
// force and spelled for the key in force (a black key is a flat in a flat
// key, else a sharp); each note keeps the velocity it was played with, set
// once dots and tuplets have been made. Symbols of measures beyond the list
// are not written. Returns the chords and rests written, in order, for the
// beaming that follows. Main thread, inside the caller's edit step.
class RecordedVoiceWriter {
public:
    static std::vector<VoiceSymbol*> Write(GraphicPort* port, WindowSheet* sheet, Document* document,
                                           DocStaff* docStaff, const std::vector<Measure*>& measures,
                                           const ImportMeasureMap& map, const TranscribedVoice& voice);
    // Rests that fill [from, to) of the entry voice of the measure staff
    // (clock units from the measure's start at the division), linked in time
    // order after `after` (first in the voice when null): each the longest
    // plain value that fits and starts on a multiple of its own length, so
    // that the rests fall on the beats. What is shorter than a 128th stays
    // unfilled. Returns the rests written, with their sound events.
    static std::vector<VoiceSymbol*> FillWithRests(GraphicPort* port, Document* document,
                                                   MeasureStaff* measureStaff, VoiceSymbol* after,
                                                   int32_t from, int32_t to, int32_t division);
};
