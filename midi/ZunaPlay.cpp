/*
 * Plays a score through a sound port, driven by clock ticks. Prepare copies the staves' mixer
 * settings and sets up the channels, and Start flattens the score into a list of measures and
 * works out the first times. Tick then takes mixer changes, plays the notes due, and clicks the
 * metronome. Notes and clicks run as two streams over the same measures, each with its own exact
 * position in clock units, and they share the tempo factor that SetTempo writes to both. Other
 * code reaches a running player through the change queue and the atomic flags, so the tick works
 * from its own copy of the staff settings.
 */
#include "midi/ZunaPlay.h"

#include "midi/MixerLiveOutput.h"
#include "midi/PlayCounter.h"
#include "midi/PlayPosition.h"
#include "midi/PlayedBeats.h"
#include "midi/RecordCapture.h"
#include "midi/SoundClock.h"
#include "model/notes/MarkUp.h"
#include "model/notes/NoteOn.h"
#include "model/notes/SoundEvent.h"
#include "model/notes/SoundPort.h"
#include "model/notes/Tempo.h"
#include "model/notes/TimeElement.h"
#include "model/notes/TimeOff.h"
#include "model/notes/TimeOn.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/DocStaff.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The port setting that stands for no metronome port: Click sends nothing with it and PrepareClick
// gives no count-in.
constexpr int16_t kPlayerNoPort = -10;
constexpr int16_t kFallbackUnit = 4;
constexpr int32_t kFallbackBpm = 60;
constexpr int32_t kWholeInQuarters = 4;
constexpr double kZunaPlaySecondsPerMinute = 60.0;
constexpr double kZunaPlayPowerOfTwoTolerance = 0.01;
constexpr int32_t kClocksInBeat = TimeElement::kClocksPerBeat;
// Channels stay at full volume because PlayEvent works each voice's volume into the note's
// velocity, so voices that share a channel can still differ in loudness.
constexpr int32_t kFullVolumeOnPrepare = 127;
constexpr uint8_t kMetronomeProgram = 2;
// With the next constant this turns a click duration setting into clock units: a setting of 30
// gives 30 * 240 / 60 = 120 units.
constexpr int32_t kClickLengthDivisor = 60;
constexpr int32_t kClickLengthUnits = 240;
constexpr int kZunaPlayHighestKey = 127;
constexpr int kLowestChannel = 1;
constexpr int kHighestChannel = 16;
constexpr int kLowestProgram = 1;
constexpr int kHighestProgram = 128;
// Caps the halving loop in TempoFactor, whatever dot count a tempo carries.
constexpr int kMaxDots = 8;
// Clicks that will never come: the click stream has no measure left.
constexpr int32_t kNoMoreClicks = INT32_MAX / 2;
// The shortest a measure may last, in clock units.
constexpr double kShortestMeasure = 1.0;
// A message goes at the tick of the unit nearest its time: half a unit early at most.
constexpr double kHalfUnit = 0.5;

// The shared player, created by Instance and deleted by Destroy.
ZunaPlay* gPlayer = nullptr;
// The player that Start was last called on. It owns nothing and stays set after the music ends,
// until that player is destroyed.
ZunaPlay* gPlayingPlayer = nullptr;
constexpr int kFirstInstrument = 1;

int32_t IntegerPart(double value) {
    return static_cast<int32_t>(value); // toward zero
}

// The unit nearest an exact time.
int32_t NearestUnit(double time) {
    return static_cast<int32_t>(std::lround(time));
}

bool InRangeInZunaPlay(int value, int low, int high) {
    return value >= low && value <= high;
}

// The beats of a measure before its beat `beat` (1 the first), each weighed
// by the tempo factor in force on it: `factor` where the measure starts, then
// each tempo change from its beat on, as the measure's duration counts them.
double FactoredBeatsBefore(const std::vector<TimeElement*>& elements, double factor, int32_t beat) {
    double beats = 0.0;
    int32_t fromBeat = 1;
    for (TimeElement* element : elements) {
        const auto* tempo = dynamic_cast<const Tempo*>(element);
        if (!tempo || tempo->GetBeat() > beat) continue;
        beats += (tempo->GetBeat() - fromBeat) * factor;
        fromBeat = tempo->GetBeat();
        factor = ZunaPlay::TempoFactor(tempo);
    }
    return beats + (beat - fromBeat) * factor;
}

} // namespace

ZunaPlay::ZunaPlay() {
    PlayCounter::Reset();
}

// Clears both globals, so that neither Playing nor Instance hands out a deleted player.
ZunaPlay::~ZunaPlay() {
    if (gPlayer == this) gPlayer = nullptr;
    if (gPlayingPlayer == this) gPlayingPlayer = nullptr;
}

ZunaPlay* ZunaPlay::Playing() {
    return gPlayingPlayer;
}

// Creates the player on first use, and again after a Destroy. Creation takes no lock.
ZunaPlay* ZunaPlay::Instance() {
    if (!gPlayer) gPlayer = new ZunaPlay;
    return gPlayer;
}

bool ZunaPlay::Exists() {
    return gPlayer != nullptr;
}

void ZunaPlay::Destroy() {
    delete gPlayer;
    gPlayer = nullptr;
}

// Gives the seconds a quarter note lasts, which is the factor that stretches lengths counted at
// quarter = 60. Quarter = 120 gives 60 / (120 * 4 * 0.25) = 0.5. A tempo without a positive count
// or unit gives 1.0.
double ZunaPlay::TempoFactor(const Tempo* tempo) {
    const int32_t bpm = tempo->GetTempo();
    const int32_t unit = tempo->GetBeatUnit();
    if (bpm <= 0 || unit <= 0) return 1.0;
    const int dots = std::clamp<int>(tempo->GetDots(), 0, kMaxDots);
    float dotted = 1.0f;
    if (dots > 0) {
        dotted = 0.5f;
        for (int d = 1; d < dots; ++d)
            dotted /= 2.0f;
    }
    // The dots lengthen the unit: one dot leaves dotted at 0.5 and so 1.5 units, two dots leave
    // 0.25 and so 1.75 units. Without dots it is 1.0 and the unit stays as it is.
    double wholes = (2.0 - dotted) * (1.0 / unit);
    const int32_t left = tempo->GetRatioLeft();
    const int32_t right = tempo->GetRatioRight();
    // A ratio of 3 to 2 shortens the unit to two thirds, so a quarter of 0.25 wholes becomes
    // 0.1667, and at 120 to the minute the factor is 0.75 instead of 0.5.
    if (left > 0 && right > 0) wholes = right * wholes / left;
    return kZunaPlaySecondsPerMinute / (bpm * kWholeInQuarters * wholes);
}

// The length of one beat in clock units at factor 1, where a quarter lasts resolution units. The
// carry takes in the fraction left by an earlier beat and returns the new one, for callers that
// cut the length to whole units.
double ZunaPlay::BeatLength(int32_t resolution, int32_t unit, int32_t& carry) {
    const double log2Unit = std::log(double(unit)) / std::log(2.0);
    double length;
    if (log2Unit - std::floor(log2Unit) < kZunaPlayPowerOfTwoTolerance) {
        length = (kWholeInQuarters * resolution + carry) / double(unit);
        carry = IntegerPart(unit * (length - IntegerPart(length)));
    } else {
        // For a unit between two powers of two, such as 6, above is 4 and below is 2. With a
        // resolution of 1000 and no carry the length is (2 * 4 * 1000 / 3) / 4 = 666.67 units.
        const int32_t above = IntegerPart(std::pow(2.0, IntegerPart(log2Unit)));
        const int32_t below = IntegerPart(std::pow(2.0, IntegerPart(log2Unit - 1)));
        length = ((below * kWholeInQuarters * resolution) / double(unit / 2) + carry) / above;
        carry = IntegerPart(above * (length - IntegerPart(length)));
    }
    return length;
}

// Call this before Start. Clearing the running flag first makes later ticks return at once while
// the fields change. TakeStaves must come before StartChannels, which opens the channels of the
// voice slots found in use.
void ZunaPlay::Prepare(Document* document, SoundPort* port, SoundClock* clock, int32_t resolution) {
    _running = false;
    _document = document;
    _port = port;
    _clock = clock;
    _resolution = resolution > 0 ? resolution : kResolution;
    _element = nullptr;
    TakeStaves();
    if (_port) StartChannels();
    _metronomePort = GetPrefMetronomePort();
    _metronomeOn.store(GetPrefMetronomeOn() != 0, std::memory_order_relaxed);
    _metronomeWithoutPort = MetronomeLacksPort();
}

// Stores the preference for later playbacks and also switches the player started last. The flag is
// a value of its own that publishes no other data, so relaxed order is enough.
void ZunaPlay::SwitchMetronome(bool on) {
    SetPrefMetronomeOn(on ? 1 : 0);
    if (ZunaPlay* player = Playing()) player->_metronomeOn.store(on, std::memory_order_relaxed);
}

bool ZunaPlay::MetronomeLacksPort() {
    return GetPrefMetronomePort() == kPlayerNoPort && GetPrefMetronomeOn() != 0;
}

// Rebuilds the player's copy of the staff settings and marks the voice slots in use. The index
// holds staff pointers with their places in _staves, which keeps document order.
void ZunaPlay::TakeStaves() {
    _staves.clear();
    _staffIndex.clear();
    _soloMode = _document && _document->GetSoloFlag() != 0;
    if (!_document) return;
    for (DocStaff* staff : Children<DocumentDocStaffRel>(_document)) {
        _staffIndex.emplace_back(staff, _staves.size());
        _staves.push_back({MixerChangeQueue::Of(staff, _document), {}});
    }
    // FindStaff searches by halves, so the index must be sorted before the walk below calls it.
    std::sort(_staffIndex.begin(), _staffIndex.end());
    // The voice slots that the score's notes play through.
    for (Page* page : Children<DocumentPageRel>(_document))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (TimeElement* element : Children<MeasureTimeElementRel>(measure)) {
                    auto* mark = dynamic_cast<MarkUp*>(element);
                    if (!mark) continue;
                    for (SoundEvent* event : Children<MarkUpSoundEventRel>(mark)) {
                        StaffSound* sound = FindStaff(event->GetDocStaff());
                        if (!sound || !event->GetVoiceSlot()) continue;
                        // The distance from voice 1's slot is the index into the copied settings,
                        // so the third slot gives 2. The test above keeps events of an unknown
                        // staff from getting here.
                        const ptrdiff_t slot = event->GetVoiceSlot() - event->GetDocStaff()->GetVoiceSlot(1);
                        if (slot >= 0 && slot < MixerChangeQueue::kSlots) sound->used[size_t(slot)] = true;
                    }
                }
}

// Returns null for a staff outside the list. The pointer leads into _staves and holds until
// TakeStaves rebuilds it.
ZunaPlay::StaffSound* ZunaPlay::FindStaff(const DocStaff* staff) {
    const auto found =
        std::lower_bound(_staffIndex.begin(), _staffIndex.end(), staff,
                         [](const auto& entry, const DocStaff* key) { return entry.first < key; });
    return found != _staffIndex.end() && found->first == staff ? &_staves[found->second] : nullptr;
}

void ZunaPlay::SendProgram(const MixerChangeQueue::SlotValues& slot) {
    // A voice without a program plays the set's first instrument, whatever
    // an earlier playback or another program left on the channel.
    const int program = slot.program == 0 ? kFirstInstrument : slot.program;
    // Channels and programs count from 1 here, and a value outside the range sends nothing.
    if (InRangeInZunaPlay(slot.channel, kLowestChannel, kHighestChannel) &&
        InRangeInZunaPlay(program, kLowestProgram, kHighestProgram))
        _port->SetProgram(slot.port, uint8_t(slot.channel), uint8_t(program));
}

void ZunaPlay::SendPan(const MixerChangeQueue::SlotValues& slot) {
    if (InRangeInZunaPlay(slot.channel, kLowestChannel, kHighestChannel))
        _port->SetPan(slot.port, uint8_t(slot.channel), MixerLiveOutput::PanValue(slot.pan));
}

void ZunaPlay::StartChannels() {
    // Each channel of each device once, by the first staff and voice that uses it.
    std::vector<std::pair<int16_t, int16_t>> started;
    for (const StaffSound& sound : _staves)
        for (size_t i = 0; i < sound.used.size(); ++i) {
            const MixerChangeQueue::SlotValues& slot = sound.values.voiceSlots[i];
            if (!sound.used[i] || !InRangeInZunaPlay(slot.channel, kLowestChannel, kHighestChannel)) continue;
            // The device is part of the key: channel 1 on two ports is two channels, and each is
            // set up.
            const std::pair<int16_t, int16_t> channel{slot.port, slot.channel};
            if (std::find(started.begin(), started.end(), channel) != started.end()) continue;
            started.push_back(channel);
            SendProgram(slot);
            SendPan(slot);
            _port->SetVolume(slot.port, uint8_t(slot.channel), kFullVolumeOnPrepare);
            _port->WarmUp(slot.port, uint8_t(slot.channel));
        }
}

// Queues a snapshot of the staff's settings; the next tick to run TakeMixerChanges applies it. A
// staff the player does not know is ignored.
void ZunaPlay::StaffChanged(DocStaff* staff) {
    if (FindStaff(staff)) _changes.Push(MixerChangeQueue::Of(staff, _document));
}

// Empties the change queue at the start of a tick, compares each snapshot with the copy in use and
// sends only what differs. Several changes in one call reset the port once at most. A new volume
// sends nothing, as it acts through the velocity of later notes.
void ZunaPlay::TakeMixerChanges() {
    MixerChangeQueue::StaffValues change;
    bool silenced = false;
    // Whatever could leave a note without its release silences the port
    // first, on this thread, so that no note-on of this thread can slip
    // between the silence and the change.
    const auto silence = [&] {
        if (!silenced) _port->Reset();
        silenced = true;
    };
    while (_changes.Pop(change)) {
        StaffSound* sound = FindStaff(change.staff);
        if (!sound) continue;
        const MixerChangeQueue::StaffValues& old = sound->values;
        // PlayEvent skips releases as well as strikes of a staff that may not sound, so notes
        // already sounding would hang when a staff is switched off or the solo choice changes.
        if ((old.playOn && !change.playOn) || old.solo != change.solo || _soloMode != change.soloMode)
            silence();
        for (size_t i = 0; i < sound->used.size(); ++i) {
            if (!sound->used[i]) continue;
            const MixerChangeQueue::SlotValues& was = old.voiceSlots[i];
            const MixerChangeQueue::SlotValues& now = change.voiceSlots[i];
            // A release goes to the channel, port and key in force when it is sent. If key 60
            // sounds and the transposition goes from 0 to 2, its release would go to 62 and leave
            // 60 sounding, hence the silence first.
            const bool moved = was.channel != now.channel || was.port != now.port;
            if (moved || was.transposition != now.transposition) silence();
            if (moved || was.program != now.program) SendProgram(now);
            if (moved || was.pan != now.pan) SendPan(now);
        }
        // This must come last, because old refers to these same values and the comparisons above
        // still need them.
        sound->values = change;
        _soloMode = change.soloMode;
    }
}

// Flattens pages, systems and measures into one list, so the streams can step by index. The slots
// keep bare pointers into the score, which must outlive their use. A start measure that is null or
// not found leaves the start at the first measure.
void ZunaPlay::TakeMeasures(Measure* startMeasure) {
    _measures.clear();
    _startIndex = 0;
    if (!_document) return;
    for (Page* page : Children<DocumentPageRel>(_document))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system)) {
                // A measure whose meter cannot be counted plays as 4/4, a
                // multi-measure rest every beat of the measures it stands
                // for, a measure holding more than its meter all it holds.
                const PlayedBeats::Meter meter = PlayedBeats::MeterOf(measure);
                MeasureSlot slot{measure, meter.Total(), meter.unit, {}};
                for (TimeElement* element : Children<MeasureTimeElementRel>(measure))
                    slot.elements.push_back(element);
                // The size before the slot is added is the index the slot will get.
                if (measure == startMeasure) _startIndex = _measures.size();
                _measures.push_back(std::move(slot));
            }
}

const Tempo* ZunaPlay::FindTempoInForce(size_t index) const {
    // The tempo in force where the measure starts: a change at its very
    // start, else the last change before it. A change later in the measure
    // itself is not yet in force there.
    if (_measures.empty()) return nullptr;
    // An index past the end asks for the tempo at the last measure.
    const size_t start = std::min(index, _measures.size() - 1);
    for (size_t i = start + 1; i-- > 0;) {
        const std::vector<TimeElement*>& elements = _measures[i].elements;
        // Searching backwards finds the latest change of an earlier measure. In the start measure
        // itself only a change on beat 1, clock 0 counts, so one on beat 3 is passed over and the
        // search goes on to the measure before.
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            const auto* tempo = dynamic_cast<const Tempo*>(*it);
            if (tempo && (i < start || (tempo->GetBeat() <= 1 && tempo->GetClock() == 0))) return tempo;
        }
    }
    return nullptr;
}

// Sets the factor for both streams at once, so the clicks follow a change that the notes reach. A
// quiet call leaves the position counter alone but still shows the tempo.
void ZunaPlay::SetTempo(const Tempo* tempo, bool quiet) {
    _tempoBpm = tempo->GetTempo();
    _tempoUnit = tempo->GetBeatUnit();
    _notes.factor = _click.factor = TempoFactor(tempo);
    // During the count-in the factors are set but the counters are left untouched.
    if (_countInLeft != 0) return;
    if (!quiet && _noteIndex < _measures.size())
        PlayCounter::SetCounter(_measures[_noteIndex].measure->GetNumber(), tempo->GetBeat(), 0);
    PlayCounter::SetTempo(_tempoBpm, int16_t(_tempoUnit));
}

// Moves a stream on by the duration of the measure it leaves, so it must be called once for each
// measure, in order, empty ones included. measureTicks is the length at factor 1 and
// measureDuration the real one: four beats of 1000 units at factor 0.5 give 4000 and 2000.
void ZunaPlay::EnterMeasure(size_t index, StreamClock& stream) {
    const MeasureSlot& slot = _measures[index];
    stream.measureStart += stream.measureDuration;
    // The exact beat length: no fraction is cut off, so none has to be carried.
    int32_t noCarry = 0;
    const double beatLength = BeatLength(_resolution, slot.unit, noCarry);
    stream.measureTicks = slot.beats * beatLength;
    // The tempo changes inside the measure: each counts from its beat on.
    const double duration = FactoredBeatsBefore(slot.elements, stream.factor, slot.beats + 1) * beatLength;
    // Never a measure without time, whatever the tempo.
    stream.measureDuration = std::max(kShortestMeasure, duration);
}

// Sets up a playback from the given measure, with the ticks held off until the running flag is
// set. That flag is stored last, with release order, so a tick that sees it also sees everything
// set here.
void ZunaPlay::Start(int32_t time, Measure* startMeasure) {
    _running = false;
    gPlayingPlayer = this;
    _finished = false;
    _elapsedOriginPending = true;
    _elapsedOrigin = 0;
    TakeMeasures(startMeasure);
    const Tempo* tempo = FindTempoInForce(_startIndex);
    _noteIndex = _startIndex;
    _elementIndex = 0;
    _overflow = false;
    if (_noteIndex < _measures.size()) PlayPosition::MoveTo(_measures[_noteIndex].measure, 0);
    _tempoBpm = kFallbackBpm;
    _tempoUnit = kFallbackUnit;
    // The streams are reset before PrepareClick, which stores the starting factor in both.
    // FirstElement needs that factor to time any empty measures it passes.
    _notes = StreamClock{};
    _click = StreamClock{};
    _currentTime = time;
    _nextEventTime = time + kLeadIn;
    _notes.measureStart = time + kLeadIn;
    _nextClickTime = time + kLeadIn;
    PrepareClick();
    _element = FirstElement();
    _noteOnNext = true;
    _ordinaryBeat = false;
    if (_element) {
        if (tempo) SetTempo(tempo, true);
        EnterMeasure(_noteIndex, _notes);
        // The measure's start serves as the time of beat 1, clock 0, from which NextEventTime then
        // counts to the first element.
        _nextEventTime = _notes.measureStart;
        _previousBeat = 1;
        _previousClock = 0;
        _nextEventTime = NextEventTime();
        _running.store(true, std::memory_order_release);
        return;
    }
    // No notes are left from here on, so the notes are marked finished while Tick keeps running
    // for the clicks.
    if (RecordCapture::Armed() && _clickIndex < _measures.size()) {
        // A recording over measures without notes: the clicks alone carry it.
        _finished = true;
        _running.store(true, std::memory_order_release);
        return;
    }
    // Nothing to play: the play task stops at the next idle pass.
    if (_clock) _clock->PlayOff();
    _finished = true;
}

// Places the first click and the count-in. The clicks of a count-in lie before the music, and Tick
// sets its time back by the same offset. With two measures of 2000 units and music at 100, the
// clicks start at -3900, which is clock time 100, and the notes at clock time 4100.
void ZunaPlay::PrepareClick() {
    _clickReady = false;
    _clickIndex = _startIndex;
    if (const Tempo* tempo = FindTempoInForce(_clickIndex)) SetTempo(tempo, true);
    _click.measureStart = _nextEventTime;
    _nextClickTime = NearestUnit(_click.measureStart);
    _beatIndex = 0;
    // With no duration to leave behind, entering the first measure keeps the start set above.
    _click.measureDuration = 0.0;
    _click.measureTicks = 0.0;
    EnterClickMeasure();
    _clickBase = _click.measureStart;
    const int32_t countIn = GetPrefCountInMeasures();
    if (_metronomeOn.load(std::memory_order_relaxed) && countIn >= 1 && _metronomePort != kPlayerNoPort &&
        HasClickMeasure()) {
        _countInOffset = NearestUnit(countIn * _click.measureDuration);
        // Taken back from the rounded offset, so the count-in measures add up to it exactly: two
        // measures of 1333.4 units round to 2667 and last 1333.5 each.
        _countInMeasure = double(_countInOffset) / countIn;
        _clickBase = _click.measureStart - _countInOffset;
        _nextClickTime = NearestUnit(_clickBase);
        _countInLeft = int16_t(countIn);
    } else {
        // Tick subtracts the offset in each case, so it must be zero without a count-in.
        _countInOffset = 0;
        _countInMeasure = 0.0;
        _countInLeft = 0;
    }
    _clickReady = true;
}

// Past the last measure nothing moves, and the stream keeps that measure's start and duration,
// from which NextClickTime finds the end of the score.
void ZunaPlay::EnterClickMeasure() {
    if (HasClickMeasure()) EnterMeasure(_clickIndex, _click);
}

// Skips empty measures and returns null when no element is left. The measure that holds the
// element found is not entered yet; Start does that.
TimeElement* ZunaPlay::FirstElement() {
    while (_noteIndex < _measures.size()) {
        if (!_measures[_noteIndex].elements.empty()) {
            _elementIndex = 0;
            return _measures[_noteIndex].elements.front();
        }
        // An empty measure takes its time before the first element.
        EnterMeasure(_noteIndex, _notes);
        ++_noteIndex;
    }
    return nullptr;
}

// Steps to the next element, entering each measure on the way so that empty ones still take their
// time. A new measure also restarts the count from beat 1, clock 0 at its exact start. Returns
// null after the last element.
TimeElement* ZunaPlay::NextElement() {
    if (_noteIndex >= _measures.size()) return nullptr;
    ++_elementIndex;
    while (_noteIndex < _measures.size() && _elementIndex >= _measures[_noteIndex].elements.size()) {
        ++_noteIndex;
        _elementIndex = 0;
        if (_noteIndex < _measures.size()) {
            EnterMeasure(_noteIndex, _notes);
            _nextEventTime = _notes.measureStart;
            _previousBeat = 1;
            _previousClock = 0;
        }
    }
    return _noteIndex < _measures.size() ? _measures[_noteIndex].elements[_elementIndex] : nullptr;
}

// Adds the distance from the previous element to that element's time, at the factor now in force.
// With 4000 ticks in four beats, one and a half beats at factor 0.5 give 6000 / 4 * 0.5 = 750
// units.
double ZunaPlay::NextEventTime() const {
    if (_noteIndex >= _measures.size() || !_element) return 0.0;
    const MeasureSlot& slot = _measures[_noteIndex];
    int32_t clocks = _element->GetClock() - _previousClock;
    int32_t beats;
    // Borrows a beat, as in a subtraction: from late in beat 1 to early in beat 2 is less than a
    // beat, so the beat count becomes 0 and the clocks turn positive.
    if (clocks < 0) {
        clocks += kClocksInBeat;
        beats = _element->GetBeat() - _previousBeat - 1;
    } else {
        beats = _element->GetBeat() - _previousBeat;
    }
    const double ticks =
        (double(clocks) * _notes.measureTicks / kClocksInBeat) + double(beats) * _notes.measureTicks;
    return ticks / slot.beats * _notes.factor + _nextEventTime;
}

// Tells whether the second element sounds together with the first, and keeps the overflow flag for
// elements past the measure's last beat. PlayNotes uses that flag to skip strikes and tempo
// changes there while still playing the releases.
bool ZunaPlay::SameInstant(size_t measure1, TimeElement* element1, size_t measure2, TimeElement* element2) {
    const int32_t lastBeat = _measures[measure1].beats;
    const int32_t beat1 = element1->GetBeat(), beat2 = element2->GetBeat();
    const int32_t clock1 = element1->GetClock(), clock2 = element2->GetClock();
    if (measure1 == measure2 && beat2 > lastBeat) {
        // A strike or tempo past the last beat starts the overflow, and what follows in that
        // measure is then taken in the same instant. A release alone does not start it.
        if (!dynamic_cast<TimeOff*>(element2)) {
            _overflow = true;
            return true;
        }
        if (_overflow) return true;
    }
    if (measure1 != measure2) _overflow = false;
    if (measure1 == measure2 && beat1 == beat2 && clock1 == clock2) return true;
    // The end of one measure and the start of the next are one moment: in 4/4, beat 4 with a full
    // beat of clocks, or beat 5, matches beat 1, clock 0 of the next measure.
    if (measure2 == measure1 + 1 && beat2 == 1 && clock2 == 0) {
        if (beat1 == lastBeat && clock1 == kClocksInBeat) return true; // the end of a measure
        if (beat1 > lastBeat) return true;                             // past the last beat
    }
    return false;
}

// The cast is unchecked: pass only strikes and releases, which are MarkUps.
void ZunaPlay::PlayTimeMark(TimeElement* element) {
    auto* mark = static_cast<MarkUp*>(element);
    for (SoundEvent* event : Children<MarkUpSoundEventRel>(mark))
        PlayEvent(event);
    if (_countInLeft == 0 && _noteIndex < _measures.size())
        PlayCounter::SetCounter(_measures[_noteIndex].measure->GetNumber(), mark->GetBeat(), 0);
}

void ZunaPlay::PlayEvent(SoundEvent* event) {
    // The staff's settings come from the player's copy, never from the
    // staff record that the mixer may be writing meanwhile.
    DocStaff* staff = event->GetDocStaff();
    const StaffSound* sound = FindStaff(staff);
    if (!sound || !event->GetVoiceSlot()) return;
    const ptrdiff_t index = event->GetVoiceSlot() - staff->GetVoiceSlot(1);
    if (index < 0 || index >= MixerChangeQueue::kSlots) return;
    // In solo mode only the solo flag counts, so a soloed staff sounds even when its play flag is
    // off.
    if (!(_soloMode ? sound->values.solo : sound->values.playOn)) return;
    const MixerChangeQueue::SlotValues& slot = sound->values.voiceSlots[size_t(index)];
    const int32_t key = event->GetPitch() + slot.transposition;
    if (!InRangeInZunaPlay(slot.channel, kLowestChannel, kHighestChannel) ||
        !InRangeInZunaPlay(key, 0, kZunaPlayHighestKey))
        return;
    const auto* on = dynamic_cast<const NoteOn*>(event);
    // The voice's volume scales the strike: volume 100 and velocity 64 give 6400 / 127 = 50. An
    // event that is not a NoteOn goes out with velocity 0, as a release.
    const int32_t velocity = on ? slot.volume * on->GetVelocity() / kFullVolumeOnPrepare : 0;
    _port->SendNote(slot.port, uint8_t(slot.channel), uint8_t(key),
                    uint8_t(std::clamp(velocity, 0, kZunaPlayHighestKey)));
}

// Plays the elements of one instant once it is due. After a late tick the instants still waiting
// follow one by one on the next ticks. A time of 100.5 is due at tick 100, one of 100.6 at tick
// 101.
void ZunaPlay::PlayNotes() {
    if (_currentTime == 0 || _nextEventTime > _currentTime + kHalfUnit || !_element) return;
    const size_t instant = _noteIndex;
    TimeElement* next = _element;
    while (_noteIndex < _measures.size() && SameInstant(instant, _element, _noteIndex, next)) {
        _element = next;
        if (dynamic_cast<TimeOn*>(next)) {
            if (!_overflow) PlayTimeMark(next);
        } else if (dynamic_cast<TimeOff*>(next)) {
            PlayTimeMark(next);
        } else if (const auto* tempo = dynamic_cast<const Tempo*>(next)) {
            if (!_overflow) SetTempo(tempo, false);
        }
        // These must be set before NextElement, which resets them to beat 1, clock 0 when it
        // enters a new measure.
        _previousBeat = next->GetBeat();
        _previousClock = next->GetClock();
        next = NextElement();
        if (!next) {
            _element = nullptr;
            _finished.store(true, std::memory_order_release);
            return;
        }
    }
    _element = next;
    // The cap keeps an element beyond its meter from sounding later than the measure's end, so a
    // release on beat 6 of a 4/4 measure comes at the barline.
    _nextEventTime = std::min(NextEventTime(), _notes.measureStart + _notes.measureDuration);
}

void ZunaPlay::Tick(int32_t time) {
    if (!Running()) return;
    // Elapsed time counts from the first tick that finds no count-in measure left.
    if (_elapsedOriginPending && _countInLeft == 0) {
        _elapsedOrigin = time;
        _elapsedOriginPending = false;
    }
    // The streams live in time without the count-in, while the clock runs from its first click.
    _currentTime = time - _countInOffset;
    if (!_document || !_port) return;
    // Changes come first, so this tick's notes use them. Notes come before clicks, so a tempo
    // change is in the click stream's factor when the click enters its next measure.
    TakeMixerChanges();
    PlayNotes();
    // While a recording listens, the clicks go on after the notes to the end of the record range.
    if (_finished && !RecordCapture::Armed()) return;
    if (_currentTime != 0 && _nextClickTime <= _currentTime && _clickReady) {
        Click(_noteOnNext, _ordinaryBeat);
        _nextClickTime = NextClickTime();
    }
    if (_countInLeft == 0) PlayCounter::SetElapsed(time - _elapsedOrigin);
}

// Strikes or releases one click, and also reports the beat to a recording and moves the play
// position. Those steps do not depend on the metronome being on, so the click stream runs even
// when silent.
void ZunaPlay::Click(bool noteOn, bool ordinaryBeat) {
    const int channel = GetPrefMetronomeChannel();
    if (_metronomePort != kPlayerNoPort && _metronomeOn.load(std::memory_order_relaxed) &&
        HasClickMeasure() && InRangeInZunaPlay(channel, kLowestChannel, kHighestChannel)) {
        // Set for each click, because the channel may also belong to a staff, whose program is
        // given back below.
        _port->SetProgram(_metronomePort, uint8_t(channel), kMetronomeProgram);
        const int key = ordinaryBeat ? GetPrefBeatNote() : GetPrefBarNote();
        const int velocity = noteOn ? (ordinaryBeat ? GetPrefBeatVelocity() : GetPrefBarVelocity()) : 0;
        if (InRangeInZunaPlay(key, 0, kZunaPlayHighestKey))
            _port->SendNote(_metronomePort, uint8_t(channel), uint8_t(key),
                            uint8_t(std::clamp(velocity, 0, kZunaPlayHighestKey)));
        const int32_t program = ClickChannelProgram(channel);
        if (program != -1 && program != 0 && InRangeInZunaPlay(program, kLowestProgram, kHighestProgram))
            _port->SetProgram(_metronomePort, uint8_t(channel), uint8_t(program));
    }
    // The offset is added back because the recording counts in clock time. After the last measure
    // the number 0 is passed, which reports the end of the score.
    if (noteOn && _countInLeft == 0 && RecordCapture::Armed())
        RecordCapture::AtBeat(HasClickMeasure() ? _measures[_clickIndex].measure->GetNumber() : 0,
                              _beatIndex + 1, _nextClickTime + _countInOffset);
    if (!HasClickMeasure() || _countInLeft != 0) return;
    if (noteOn) PlayPosition::MoveTo(_measures[_clickIndex].measure, _beatIndex);
    PlayCounter::SetCounter(_measures[_clickIndex].measure->GetNumber(), _beatIndex + 1, 0);
}

// Called after each Click, and alternates: after a strike it returns the time of the release,
// after a release it moves to the next beat and returns the time of its strike.
int32_t ZunaPlay::NextClickTime() {
    if (!HasClickMeasure()) return kNoMoreClicks;
    const int32_t setting = _ordinaryBeat ? GetPrefBeatDuration() : GetPrefBarDuration();
    const int32_t clickLength = std::max(0, setting) * kClickLengthUnits / kClickLengthDivisor;
    if (_noteOnNext) {
        _noteOnNext = false;
        return _nextClickTime + clickLength;
    }
    // The next beat's click falls at its exact place in its measure: the
    // measure's start plus whole beats, never the sum of rounded beats.
    const int32_t beats = _measures[_clickIndex].beats;
    _noteOnNext = true;
    // During the count-in the measure index stays put, so the first measure's beats are counted
    // again. When the last count-in measure ends, the base becomes the music's own start.
    if (_beatIndex >= beats - 1) {
        if (_countInLeft == 0) {
            ++_clickIndex;
            EnterClickMeasure();
            // After the last measure the end of the score still gets its call.
            _clickBase =
                HasClickMeasure() ? _click.measureStart : _click.measureStart + _click.measureDuration;
        } else {
            --_countInLeft;
            _clickBase = _countInLeft == 0 ? _click.measureStart : _clickBase + _countInMeasure;
        }
        _beatIndex = 0;
        _ordinaryBeat = false;
        return NearestUnit(_clickBase);
    }
    ++_beatIndex;
    _ordinaryBeat = true;
    if (_countInLeft != 0) return NearestUnit(_clickBase + _beatIndex * _countInMeasure / beats);
    const std::vector<TimeElement*>& elements = _measures[_clickIndex].elements;
    if (std::none_of(elements.begin(), elements.end(),
                     [](TimeElement* element) { return dynamic_cast<Tempo*>(element) != nullptr; }))
        return NearestUnit(_clickBase + _beatIndex * _click.measureDuration / beats);
    // A measure whose tempo changes: each beat lasts as the tempo in force on it makes it.
    const Tempo* atStart = FindTempoInForce(_clickIndex);
    // With 4000 ticks in four beats and factor 1 changing to 0.5 on beat 3, beat 4 has 2 + 0.5 =
    // 2.5 weighed beats before it and falls 2500 units into the measure.
    const double beatsBefore =
        FactoredBeatsBefore(elements, atStart ? TempoFactor(atStart) : 1.0, _beatIndex + 1);
    return NearestUnit(_clickBase + beatsBefore * _click.measureTicks / beats);
}

// Finds the program to restore after a click, from the first staff whose first voice slot uses the
// channel. A program of 0 becomes the first instrument, as in SendProgram, and -1 means there is
// nothing to restore.
int32_t ZunaPlay::ClickChannelProgram(int channel) const {
    for (const StaffSound& sound : _staves)
        if (sound.values.voiceSlots[0].channel == channel)
            return sound.values.voiceSlots[0].program == 0 ? kFirstInstrument
                                                           : sound.values.voiceSlots[0].program;
    return -1;
}

// Shows the tempo at the start of the notes' current measure, not a change later in it. Does
// nothing before the measures are taken or after the last one.
void ZunaPlay::ShowTempoInForce() {
    if (_noteIndex >= _measures.size()) return;
    if (const Tempo* tempo = FindTempoInForce(_noteIndex)) SetTempo(tempo, false);
}

// Passes the clock's time on to the player while it runs; the second value is not used.
void ZunaClock::Tick(int32_t time, int32_t) {
    if (_player && _player->Running()) _player->Tick(time);
}
