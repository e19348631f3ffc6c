#pragma once

#include "midi/ImportMeasureMap.h"
#include "midi/ImportTranscription.h"

#include <vector>

class DocStaff;
class Document;
class GraphicPort;
class Measure;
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
};
