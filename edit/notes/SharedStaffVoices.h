#pragma once

#include <cstdint>
#include <map>

class DocStaff;
class Document;
class GraphicPort;
class MeasureStaff;

// The stems and rests of voices that share a staff, set as engravers set
// them, for a score the program wrote itself (an imported MIDI file), whose
// voices no one has yet given their directions.
//
// A voice is higher than another when its notes lie higher on average over
// the whole staff; voices without notes count as lower the higher their number.
class SharedStaffVoices {
public:
    // Where a measure of a staff holds two voices or more, the stems of the
    // lowest voice point down and those of every other voice up, each stem
    // that turns with the length entry gives it and its heads on their sides
    // again. Run before the chords are beamed; a measure with one voice
    // keeps its stems.
    static void TurnStems(GraphicPort* port, Document* document);

    // Where a measure of a staff holds more than one voice, each rest stands
    // on the middle line while no other voice sounds with it; otherwise the
    // rest of the higher voice goes up and that of the lower voice down, a line
    // space at a time, until it is clear of the other voices' heads, stems and
    // rests that share its time. Rests of several voices that start together
    // and last alike stand as one rest, drawn on each other. Run once the
    // stems are beamed; a measure with one voice keeps its rests.
    static void PlaceRests(GraphicPort* port, Document* document);

    // The rests of one measure staff, with the voices' heights: voice number
    // to the average step of its notes over its staff.
    static void PlaceMeasureStaffRests(GraphicPort* port, MeasureStaff* cell,
                                       const std::map<uint16_t, double>& voiceHeights);

    // The average step of each voice's notes over the whole staff, by voice number.
    static std::map<uint16_t, double> VoiceHeights(DocStaff* docStaff);
};
