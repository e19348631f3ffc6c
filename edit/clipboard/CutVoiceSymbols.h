#pragma once

class GraphicPort;
class Voice;
class WindowSheet;

// The pass of a cut that takes the clipboard's chords and rests out of their
// voices. The symbols survive with their notes, stems and attributes, and
// with the ties, tuplets and beams that lie wholly inside the cut; what they
// share with symbols that stay is cut loose at once: a tie to a note that
// stays goes (the two notes sound on their own), a tuplet or a beam only
// partly cut is dissolved for all its members (the stems get their flags
// back), a chord symbol that also holds chords that stay keeps them while
// the cut chords leave with a chord symbol of their own. The cut notes'
// velocities are recorded for the paste, then their events and their chords'
// and rests' durations leave the timeline. Erasing always comes before
// unlinking. Inside the cut's edit step.
void DetachCutVoiceSymbols(GraphicPort* port, WindowSheet* sheet);

// The printed accidentals of a voice that lost symbols are derived again
// where the accidental scope is the whole measure; the paste's refresh of a
// voice's accidentals is installed here. Without it they stay as printed.
using VoiceAccidentalRefresh = void (*)(GraphicPort* port, Voice* voice, WindowSheet* sheet);
void InstallCutAccidentalRefresh(VoiceAccidentalRefresh refresh);
