#pragma once

#include "midi/EventList.h"
#include "midi/ImportMeasureMap.h"
#include "midi/ImportTranscription.h"
#include "midi/MidiFileReader.h"
#include "midi/PendingNoteList.h"

#include <cstdint>
#include <functional>
#include <vector>

class PendingChord;
class PendingNote;

// Turns the note events of one track into chords, rests, ties, dots and
// tuplets over the measures of the map: the track's events are read (notes,
// program changes, volume, track name), quantised as the settings say,
// gathered into pending chords, and written channel by channel, measure by
// measure. A track's first eight channels become voices 1..8 of its first
// staff in the order they appear, further channels voices of its second.
class ImportTranscriber {
public:
    ImportTranscriber(const ImportSettings& settings, const ImportMeasureMap& measures);

    TranscribedTrack Transcribe(const MidiFileTrack& track);
    // A recording's frame: the first measure starts with `firstMeasureUsed`
    // ticks already taken by music that stays, and every channel's rests go
    // on after its last chord up to `silenceUntil` (0: no further rests).
    void SetRecordingFrame(int32_t firstMeasureUsed, int32_t silenceUntil) {
        _firstMeasureUsed = firstMeasureUsed;
        _silenceUntil = silenceUntil;
    }
    // Called with the stage texts of the quantisation and the ordering.
    void SetStageReporter(std::function<void(const char*)> stage) { _stage = std::move(stage); }
    // Rests after the voice's last symbol up to the end of measure `measures - 1`,
    // as many as each measure needs.
    void FillVoiceTo(TranscribedVoice& voice, int32_t measures);

    // Exposed for the tests of the arithmetic.
    static int32_t QuantizedTime(int64_t time, int64_t gap, int32_t division, const ImportSettings& settings);
    // The same, for an instant `gap` ticks after the one before, which went
    // to `grid` (0 the plain grid, n the grid of tuplets of n); `grid`
    // receives the grid this instant goes to.
    static int32_t QuantizedTime(int64_t time, int64_t gap, int32_t division, const ImportSettings& settings,
                                 int& grid);
    // The nearest point of the plain grid (0) or of the grid of tuplets of n.
    static int32_t PointOnGrid(int64_t time, int32_t division, const ImportSettings& settings, int grid);
    // The tuplet grid of size n, in thousandths of a tick.
    static int64_t TupletStep(int n, int32_t division, const ImportSettings& settings);
    int32_t TicksOfValue(int value) const;
    int PlainValueOf(int64_t ticks) const;
    static int CountDots(int32_t remainder, int32_t base);

private:
    struct ValueReading {
        int value = 0;
        int16_t dots = 0;
        int16_t tupletNum = 1;
        int16_t tupletDen = 1;
    };

    // A stretch of one channel's music written as one tuplet group: `count`
    // equal steps in `ticks`, which is the time of a plain value.
    struct TupletSpan {
        int64_t start;
        int32_t ticks;
        int16_t count;
    };

    void ReadEvents(const MidiFileTrack& track, TranscribedTrack& out);
    void Quantize();
    void QuantizeWithTuplets();
    void FindExactTuplets();
    void SnapToShortestValue();
    // Gives each quantised note the short silence a performer's release
    // leaves before the next attack of its channel or the end of its beat.
    void CloseArticulationGaps();
    bool InsideTupletSpan(int channel, int64_t time) const;
    // The shortest plain value a tuplet step may stand for, in thousandths of a tick.
    int64_t ShortestTupletUnit() const;
    void FindTupletSpans(const std::vector<int64_t>& attacks, std::vector<TupletSpan>& spans) const;
    void DecideTupletSpan(const std::vector<int64_t>& attacks, int64_t from, int64_t size, int64_t end,
                          std::vector<TupletSpan>& spans) const;
    int TupletSpanScore(const std::vector<int64_t>& attacks, int64_t from, int32_t size, int n) const;
    int32_t SnappedTime(int64_t time, const std::vector<TupletSpan>& spans) const;
    int64_t GridStep() const;
    // The tuplet span of the channel being written that holds `time`, if any,
    // and the next start or end of one after `time`.
    const TupletSpan* TupletSpanAt(int64_t time) const;
    // The one where the writer stands (none without spans).
    const TupletSpan* TupletSpanHere() const;
    int64_t NextTupletBoundary(int64_t time) const;
    // The tick of a span's step, and the step nearest to a tick.
    static int64_t PointOfSpan(const TupletSpan& span, int step);
    static int StepOfSpan(const TupletSpan& span, int64_t time);
    // The written value of `steps` steps of the span.
    bool SpanReading(const TupletSpan& span, int steps, ValueReading& reading) const;
    // The longest tuplet value from `at` (a point of the span) that takes
    // at most `room` ticks; its ticks, or 0 when none does.
    int32_t TupletPiece(int64_t at, int32_t room, const TupletSpan& span, ValueReading& reading) const;
    void FitToTupletSpans(PendingChord* chord);
    // Whether a silence of `span` ticks from where the writer stands fills
    // its measure, shorter than a double whole and clear of tuplet spans.
    bool IsWholeMeasure(int32_t span) const;
    // Where the writer stands, in the track's ticks.
    int64_t WriterTime() const;
    int64_t TimeOfSymbol(const TranscribedSymbol& symbol) const;
    static void ReleasesFirst(std::vector<MidiEvent>& events);
    void Dispatch(TranscribedTrack& out);
    static std::vector<uint16_t> ReleasesStillComing(const std::vector<MidiEvent>& events);
    void NoteOnReceived(uint8_t status, int8_t key, int8_t velocity, int32_t delta, int32_t time,
                        TranscribedTrack& out);
    void NoteOffReceived(uint8_t status, int8_t key, uint16_t releasesComing);
    void WriteChannelNotes(TranscribedTrack& out);
    void WriteChannel(int channel, TranscribedVoice& voice);
    // Rests for the silence, across bar lines; returns the ticks left without
    // a rest just before the place where the silence ends (0 at a bar line).
    int32_t WriteRests(int32_t gap, TranscribedVoice& voice);
    void WriteChord(PendingChord* chord, TranscribedVoice& voice);
    void JoinTupletGroup(TranscribedSymbol& symbol, const TranscribedVoice& voice);
    // The shortest duration the settings write: the quantisation step, or a
    // hundred-twenty-eighth (at least one tick) without quantisation.
    int32_t ShortestTicks() const;
    // The shortest value code with at least one tick.
    int ShortestValue() const;
    ValueReading RestValue(int32_t ticks) const;
    ValueReading NoteValue(PendingChord* chord, PendingNote* note);
    int64_t Rounded(int64_t ticks, bool retryFiner) const;
    void SplitNoteRemainder(PendingChord* chord, PendingNote* note, int32_t t, int32_t r);
    void NextMeasure();
    int AssignChannelSlot(int channel);
    bool FindChannelSlot(int channel, int& staff, int& voice) const;

    static constexpr int kSlots = 16;
    static constexpr int kVoicesPerStaff = 8;

    ImportSettings _settings;
    const ImportMeasureMap& _measures;
    int32_t _division;
    EventList _events;
    PendingNoteList _pending;
    int16_t _channelSlots[kSlots];
    // Note-ons of each channel and key not yet paired with a note-off.
    uint16_t _unreleased[16][128];
    // The channels that struck a note at the instant being read (bit per channel).
    uint32_t _channelsAtThisTime = 0;
    // Per channel, the stretches quantised to a tuplet grid, in time order.
    std::vector<TupletSpan> _tupletSpans[16];
    int _writingChannel = -1;

    // Writing state of the channel being written.
    int32_t _measure = 0;
    int32_t _ticksLeft = 0;
    int32_t _maxMeasure = 0;
    int32_t _tupletGroup = -1;
    int64_t _tupletGroupStart = 0;
    int32_t _nextTupletGroup = 0;
    bool _tooLong = false;
    int32_t _firstMeasureUsed = 0;
    int32_t _silenceUntil = 0;
    std::function<void(const char*)> _stage;
};
