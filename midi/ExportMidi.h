#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class DocStaff;
class Document;
class Measure;
class TimeElement;

// Writes the sound events kept with a document's notation as a format-1
// Standard MIDI File: a header, a conductor track with the time signatures
// and the tempo changes, then one track per used voice slot of each document
// staff (program, volume, staff name, notes), note-offs written as note-ons of
// velocity 0 and every status byte written in full. The file is gathered in
// memory: BeginFile writes the header and the conductor track,
// ExportMidiClock::Tick the part tracks, and Commit puts the bytes on disk
// whole, through a temporary file renamed over the target, so that a failed
// export never leaves a damaged file or replaces a good one.
//
// Times come only from the score. Each measure's length in ticks comes from
// its meter (numerator N, denominator taken down to a power of two u): ticks
// per beat q = (4 x division + carried remainder) / u, length trunc(N x q); the
// fraction of q is carried on in units of 1/u tick, so that 3/128 measures
// alternate 22 and 24 ticks. An event at (beat, clock) of its measure sounds at
// the measure's start plus its share of the length, rounded to the nearest
// tick and held within the measure. A measure whose music reaches past its
// meter lasts the whole beats its music takes (PlayedBeats), as it plays, and
// the conductor track gives it that meter and the measure after it its own
// again: every note written sounds at its written place. Values MIDI cannot
// carry are kept out of the file: a key outside 0..127 after transposition
// leaves its note out, a channel outside 1..16 writes no channel event, a
// program outside 1..128 no program change; volumes are held to 0..127 and
// velocities to 1..127.
class ExportMidi {
public:
    // Ticks per quarter note of the files the export command writes.
    static constexpr int kDivision = 240;

    ExportMidi(Document* document, int division);

    // The header (its track count patched by the part tracks) and the conductor track.
    void BeginFile();
    bool Ready() const { return _ready; }
    // Every part track of every document staff, in document staff order, then
    // the header's track count; once. Nothing when BeginFile has not run.
    void WritePartTracks();
    const std::vector<uint8_t>& Bytes() const { return _bytes; }
    int TrackCount() const { return _trackCount; }
    // Writes the bytes to the file whole (a temporary file beside it renamed
    // over it); false, with an existing file left as it was, when that fails.
    bool Commit(const std::string& path) const;

    // Microseconds per quarter note of a tempo of `bpm` beats of the note value
    // 1/unit with its dots, under the ratio left:right, truncated and held to
    // the 24 bits of a tempo event. A tempo of no beats or a ratio with a term
    // of 0 or less counts as a quarter per second.
    static int32_t TempoMicroseconds(int bpm, int unit, int dots, int ratioLeft, int ratioRight);
    // floor(log2(denominator)); 2 (a quarter) for a denominator below 1.
    static int BeatUnitLog2(int denominator);
    // A variable-length quantity: 7-bit groups, most significant first, bit 7
    // set on every byte but the last; values are held to 0..0x0FFFFFFF.
    static void AppendVariableLength(std::vector<uint8_t>& bytes, int64_t value);

private:
    // A measure in score order with its place on the time line.
    struct MeasureSpan {
        Measure* measure;
        int64_t start;     // ticks
        int64_t length;    // ticks, of all the measures a multi-measure rest stands for
        int64_t barLength; // ticks of its first measure, which its elements are placed in
        int beats;         // numerator used for the sizing
        int unit;          // the denominator taken down to a power of two
        bool lengthened;   // its music reaches past its meter: `beats` are the beats it takes
    };
    // One note event of a part track, in score order.
    struct TrackEvent {
        int64_t time;
        int32_t key; // before transposition
        int16_t velocity;
        bool on;
    };
    // The events of one voice slot of one document staff.
    struct PartTrack {
        DocStaff* docStaff;
        int slot;
        std::vector<TrackEvent> events;
    };

    void SizeMeasures();
    // The tick of a time element of the measure.
    int64_t ElementTime(const MeasureSpan& span, const TimeElement* element) const;
    void WriteConductorTrack();
    // The part tracks of every staff, each staff's slots in order of first appearance.
    std::vector<PartTrack> CollectTracks() const;
    void WritePartTrack(const PartTrack& track);
    void WriteTrackName(DocStaff* docStaff);

    void PatchTrackCount();
    void BeginTrack();
    void EndTrack();
    void WriteDelta(int64_t time);
    void Put(std::initializer_list<uint8_t> bytes);

    Document* _document;
    int _division;
    bool _ready = false;
    bool _partsWritten = false;
    std::vector<uint8_t> _bytes;
    std::vector<MeasureSpan> _measures;
    size_t _lengthOffset = 0;   // of the length word of the track being written
    int64_t _lastEventTime = 0; // of the last event written to the track
    int _trackCount = 0;
};
