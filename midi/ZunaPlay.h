#pragma once

#include "midi/ClockDealer.h"
#include "midi/MixerChangeQueue.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

class DocStaff;
class Document;
class Measure;
class SoundEvent;
class SoundClock;
class SoundPort;
class Tempo;
class TimeElement;

// The player: once prepared and started, it turns the time elements of the
// score's measures (note-on and note-off marks, tempo changes) into MIDI
// messages at their clock times, ticked by the clock on its thread. Two
// streams walk the score side by side: the notes stream plays the elements,
// the click stream counts beats, sounds the metronome (with a count-in when
// set), moves the play cursor and feeds the counter bar.
//
// Times are clock units of 1/240 second; a quarter at a tempo factor of 1.0
// lasts 240 units. The first sound comes 120 units after the start. Every
// time is worked out exactly from the score (measure starts included) and a
// message is sent at the tick of the unit nearest its time, so that the
// music keeps the score's time at any tempo, however long it plays. The
// player takes its list of measures and their elements when it starts (on the
// main thread); edits are refused while it plays, so the lists stay true.
// Values that would stop a tick (a measure with no beats, a tempo of 0) play
// as 4/4 and at 60 to the quarter. A measure holding more than its meter
// lasts the whole beats its music takes (PlayedBeats), clicked and followed
// by the cursor beat by beat: every note written in it sounds in its place.
class ZunaPlay {
public:
    static constexpr int32_t kResolution = 240;
    // Clock units between the start and the first sound.
    static constexpr int32_t kLeadIn = 120;

    ZunaPlay();
    ~ZunaPlay();
    ZunaPlay(const ZunaPlay&) = delete;
    ZunaPlay& operator=(const ZunaPlay&) = delete;

    // The program's player (made on first use) and its end, main thread only.
    static ZunaPlay* Instance();
    static bool Exists();
    static void Destroy();

    // The player started last and not yet deleted (main thread): the one that
    // the mixer's changes go to. Null when none.
    static ZunaPlay* Playing();

    // Copies the staves' playback settings (the player plays from its copy),
    // starts every channel that the score's notes use with its voice's
    // instrument (program 0: the set's first), full volume and pan, readies
    // the note path of each, and reads the metronome set-up.
    void Prepare(Document* document, SoundPort* port, SoundClock* clock, int32_t resolution);
    // Starts at the start measure (null: the first) at clock time t.
    void Start(int32_t time, Measure* startMeasure = nullptr);
    // One tick of the clock.
    void Tick(int32_t time);
    // Main thread: the staff record changed (the mixer); the clock thread
    // takes the new values at its next tick, silencing first what the change
    // would leave sounding, and sending a new program or pan.
    void StaffChanged(DocStaff* staff);
    // Main thread: hands the clock thread the mixer's changes that waited for
    // room in the queue (each idle pass while it plays); true when none waits.
    bool SendWaitingChanges() { return _changes.Flush(); }
    // Main thread: the metronome switch, which the clock thread reads at every
    // click; the playing player, if any, clicks or stays silent from its next
    // click. The preference keeps the switch for the next playbacks.
    static void SwitchMetronome(bool on);
    void Stop() {}

    bool Running() const { return _running.load(std::memory_order_acquire); }
    // The notes are exhausted (or there was nothing to play): the play task may stop.
    bool Finished() const { return _finished.load(std::memory_order_acquire); }
    // The metronome is switched on without a port (the caller tells the user).
    bool MetronomeWithoutPort() const { return _metronomeWithoutPort; }
    // The settings ask for the metronome and name no port for it.
    static bool MetronomeLacksPort();
    // The tempo in force at the notes stream's measure, shown on the counter.
    void ShowTempoInForce();

    // Seconds per quarter note of a tempo element; 1.0 for values that make no tempo.
    static double TempoFactor(const Tempo* tempo);
    // Beat length in resolution ticks of a beat unit, carrying the fraction lost.
    static double BeatLength(int32_t resolution, int32_t unit, int32_t& carry);

private:
    struct MeasureSlot {
        Measure* measure;
        int32_t beats;
        int16_t unit;
        std::vector<TimeElement*> elements;
    };
    // One stream's measure clock: where its measure starts, how long it
    // lasts, in clock units kept exact (a fraction of a unit is never cut
    // off), so that no measure's start drifts from the score's time however
    // long the score plays.
    struct StreamClock {
        double measureStart = 0.0;
        double measureDuration = 0.0;
        double measureTicks = 0.0;
        double factor = 1.0;
    };

    void TakeMeasures(Measure* startMeasure);
    const Tempo* FindTempoInForce(size_t index) const;
    void SetTempo(const Tempo* tempo, bool quiet);
    void EnterMeasure(size_t index, StreamClock& stream);
    TimeElement* FirstElement();
    TimeElement* NextElement();
    double NextEventTime() const;
    bool SameInstant(size_t measure1, TimeElement* element1, size_t measure2, TimeElement* element2);
    void PlayTimeMark(TimeElement* mark);
    void PrepareClick();
    void EnterClickMeasure();
    void Click(bool noteOn, bool ordinaryBeat);
    int32_t NextClickTime();
    int32_t ClickChannelProgram(int channel) const;
    bool HasClickMeasure() const { return _clickIndex < _measures.size(); }
    void PlayNotes();
    void TakeStaves();
    void StartChannels();
    void TakeMixerChanges();
    void PlayEvent(SoundEvent* event);
    // A staff's copied settings, with the voice slots that the score's notes use.
    struct StaffSound {
        MixerChangeQueue::StaffValues values;
        std::array<bool, MixerChangeQueue::kSlots> used{};
    };
    StaffSound* FindStaff(const DocStaff* staff);
    void SendProgram(const MixerChangeQueue::SlotValues& slot);
    void SendPan(const MixerChangeQueue::SlotValues& slot);

    Document* _document = nullptr;
    SoundPort* _port = nullptr;
    SoundClock* _clock = nullptr;
    int32_t _resolution = kResolution;
    std::vector<MeasureSlot> _measures; // every measure of the document, in order
    size_t _startIndex = 0;

    // Notes stream.
    size_t _noteIndex = 0; // _measures.size(): exhausted
    size_t _elementIndex = 0;
    TimeElement* _element = nullptr;
    double _nextEventTime = 0.0;
    int32_t _previousBeat = 1;
    int32_t _previousClock = 0;
    bool _overflow = false;
    StreamClock _notes;

    // Tempo state.
    int32_t _tempoBpm = 60;
    int32_t _tempoUnit = 4;

    // Click stream.
    size_t _clickIndex = 0;
    StreamClock _click;
    // The exact start of the measure the clicks count (a count-in measure
    // while one is left), and the length of a count-in measure.
    double _clickBase = 0.0;
    double _countInMeasure = 0.0;
    int32_t _nextClickTime = 0;
    int16_t _beatIndex = 0;
    bool _noteOnNext = true;
    bool _ordinaryBeat = false;
    std::atomic<bool> _clickReady{false};
    int16_t _metronomePort = -10;
    // The metronome switch as the clock thread reads it: taken from the
    // preference at the preparation, then set by SwitchMetronome.
    std::atomic<bool> _metronomeOn{false};

    int32_t _currentTime = 0;
    bool _elapsedOriginPending = false;
    int32_t _elapsedOrigin = 0;
    int32_t _countInOffset = 0;
    int16_t _countInLeft = 0;
    bool _metronomeWithoutPort = false;

    // The staves' playback settings as the clock thread plays them: copied at
    // the preparation, then changed only by the clock thread from the queue.
    std::vector<StaffSound> _staves;                             // in document order
    std::vector<std::pair<const DocStaff*, size_t>> _staffIndex; // sorted by staff
    bool _soloMode = false;
    MixerChangeQueue _changes;

    std::atomic<bool> _running{false};
    std::atomic<bool> _finished{false};
};

// The player's clock dealer: hands each tick to the player while it runs.
class ZunaClock : public ClockDealer {
public:
    explicit ZunaClock(ZunaPlay* player) : _player(player) {}
    void Tick(int32_t time, int32_t now) override;

private:
    ZunaPlay* _player;
};
