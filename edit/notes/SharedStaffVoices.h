#pragma once

#include <cstdint>
#include <map>

class Beam;
class Chords;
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
    // lowest voice that sounds there point down and those of every other
    // voice up, each stem that turns with the length entry gives it and its
    // heads on their sides again; a voice that sounds alone among voices that
    // only rest points down only below them all. Run before the chords are
    // beamed; a measure with one voice keeps its stems.
    static void TurnStems(GraphicPort* port, Document* document);

    // Where TurnStems turned a measure's stems, each beam of a voice lies on
    // the side that voice's stems were turned to, its stems ending on it. Run
    // once the chords are beamed: a beam otherwise takes its side from the
    // voice settings and turns the lowest voice's stems up into the others.
    static void TurnBeams(GraphicPort* port, Document* document);

    // Whether a beam laid again keeps the side its stems were turned to
    // rather than the side the voice settings give (`settingsAbove`): where
    // its voice shares its measure staff, every stem of the beam points away
    // from that side, to the side TurnStems turns that voice's stems to.
    // The turning is not stored in the score; the stems are what is left of
    // it, and an edit that lays the beam again (grouping, transposition,
    // paste) would otherwise turn the lowest voice's stems up into the
    // voices over it.
    static bool KeepsTurnedSide(Beam* beam, bool settingsAbove);

    // Where TurnStems turned a measure's stems, the unbeamed stems of
    // several voices that start at one moment and point one way stand on one
    // line: each reaches as far as the farthest of them, so that no flag or
    // stem end stops among the heads of another voice on that line. Run once
    // the chords of one rhythm are joined.
    static void ReachSharedStemLines(Document* document);

    // How far the free ends of the stems turned apart reach beyond the
    // staff, in steps past its top and its bottom line, over the whole staff:
    // the lowest voice's stems hang below its notes, the others' stand above
    // theirs. Each grows `above` and `below` where the stems reach further.
    static void TurnedStemReach(DocStaff* docStaff, int32_t& above, int32_t& below);

    // Turns the stems of the chord's notes up or down, keeping them hidden or
    // shown; a stem that turns takes the length entry gives it, and its heads
    // their sides.
    static void TurnChordStems(GraphicPort* port, Chords* chord, bool up);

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

    // The voice whose stems TurnStems points down where voices share the
    // measure staff: the lowest by `heights` of those that sound there, where
    // two or more sound; a voice that sounds alone among voices that only
    // rest points down only below them all, so that it reads as the voice it
    // is. 0 where fewer than two voices are in use. The voice numbered
    // `entering` (0: none), whose first chord is being made, counts as
    // sounding there.
    static uint16_t DownVoice(MeasureStaff* cell, const std::map<uint16_t, double>& heights,
                              uint16_t entering = 0);

    // The voices of the measure staff that hold a chord, not only rests.
    static int VoicesSounding(MeasureStaff* cell);

    // The average step of each voice's notes over the whole staff, by voice number.
    static std::map<uint16_t, double> VoiceHeights(DocStaff* docStaff);

    // The same over the measures of the staff where the voices stand against
    // each other: those where two voices or more sound, and `within`,
    // whatever it holds. A voice's notes in a measure where it sounds alone
    // say nothing of whether it lies above or below the others.
    static std::map<uint16_t, double> SharedVoiceHeights(DocStaff* docStaff, MeasureStaff* within);
};
