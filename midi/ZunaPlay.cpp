#include "midi/ZunaPlay.h"

#include "midi/MixerLiveOutput.h"
#include "midi/PlayCounter.h"
#include "midi/PlayPosition.h"
#include "midi/RecordCapture.h"
#include "midi/SoundClock.h"
#include "model/notes/MarkUp.h"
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

constexpr int16_t kPlayerNoPort = -10;
constexpr int16_t kFallbackBeats = 4;
constexpr int16_t kFallbackUnit = 4;
constexpr int32_t kFallbackBpm = 60;
constexpr int32_t kWholeInQuarters = 4;
constexpr double kZunaPlaySecondsPerMinute = 60.0;
constexpr double kZunaPlayPowerOfTwoTolerance = 0.01;
constexpr int32_t kClocksInBeat = TimeElement::kClocksPerBeat;
constexpr int32_t kFullVolumeOnPrepare = 127;
constexpr uint8_t kMetronomeProgram = 2;
constexpr int32_t kClickLengthDivisor = 60;
constexpr int32_t kClickLengthUnits = 240;
constexpr int kZunaPlayHighestKey = 127;
constexpr int kLowestChannel = 1;
constexpr int kHighestChannel = 16;
constexpr int kLowestProgram = 1;
constexpr int kHighestProgram = 128;
constexpr int kMaxDots = 8;
// Clicks that will never come: the click stream has no measure left.
constexpr int32_t kNoMoreClicks = INT32_MAX / 2;

ZunaPlay* gPlayer = nullptr;

int32_t IntegerPart(double value) {
    return static_cast<int32_t>(value); // toward zero
}

bool InRangeInZunaPlay(int value, int low, int high) {
    return value >= low && value <= high;
}

} // namespace

ZunaPlay::ZunaPlay() {
    PlayCounter::Reset();
}

ZunaPlay::~ZunaPlay() {
    if (gPlayer == this) gPlayer = nullptr;
}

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
    double wholes = (2.0 - dotted) * (1.0 / unit);
    const int32_t left = tempo->GetRatioLeft();
    const int32_t right = tempo->GetRatioRight();
    if (left > 0 && right > 0) wholes = right * wholes / left;
    return kZunaPlaySecondsPerMinute / (bpm * kWholeInQuarters * wholes);
}

double ZunaPlay::BeatLength(int32_t resolution, int32_t unit, int32_t& carry) {
    const double log2Unit = std::log(double(unit)) / std::log(2.0);
    double length;
    if (log2Unit - std::floor(log2Unit) < kZunaPlayPowerOfTwoTolerance) {
        length = (kWholeInQuarters * resolution + carry) / double(unit);
        carry = IntegerPart(unit * (length - IntegerPart(length)));
    } else {
        const int32_t above = IntegerPart(std::pow(2.0, IntegerPart(log2Unit)));
        const int32_t below = IntegerPart(std::pow(2.0, IntegerPart(log2Unit - 1)));
        length = ((below * kWholeInQuarters * resolution) / double(unit / 2) + carry) / above;
        carry = IntegerPart(above * (length - IntegerPart(length)));
    }
    return length;
}

void ZunaPlay::Prepare(Document* document, SoundPort* port, SoundClock* clock, int32_t resolution) {
    _running = false;
    _document = document;
    _port = port;
    _clock = clock;
    _resolution = resolution > 0 ? resolution : kResolution;
    _element = nullptr;
    if (_document && _port)
        for (DocStaff* staff : Children<DocumentDocStaffRel>(_document))
            for (int slot = 1; slot <= DocStaff::kSlotCount; ++slot) {
                const int program = staff->GetProgram(slot);
                const int channel = staff->GetChannel(slot);
                if (program == 0 || !InRangeInZunaPlay(program, kLowestProgram, kHighestProgram) ||
                    !InRangeInZunaPlay(channel, kLowestChannel, kHighestChannel))
                    continue;
                _port->SetProgram(staff->GetPort(slot), uint8_t(channel), uint8_t(program));
                _port->SetVolume(staff->GetPort(slot), uint8_t(channel), kFullVolumeOnPrepare);
                _port->SetPan(staff->GetPort(slot), uint8_t(channel),
                              MixerLiveOutput::PanValue(staff->GetPan(slot)));
            }
    _metronomePort = GetPrefMetronomePort();
    _metronomeWithoutPort = MetronomeLacksPort();
}

bool ZunaPlay::MetronomeLacksPort() {
    return GetPrefMetronomePort() == kPlayerNoPort && GetPrefMetronomeOn() != 0;
}

void ZunaPlay::TakeMeasures(Measure* startMeasure) {
    _measures.clear();
    _startIndex = 0;
    if (!_document) return;
    for (Page* page : Children<DocumentPageRel>(_document))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system)) {
                MeasureSlot slot{measure, measure->GetBeats(), measure->GetBeatUnit(), {}};
                // A measure whose meter cannot be counted plays as 4/4.
                if (slot.beats < 1 || slot.unit < 1) {
                    slot.beats = kFallbackBeats;
                    slot.unit = kFallbackUnit;
                }
                for (TimeElement* element : Children<MeasureTimeElementRel>(measure))
                    slot.elements.push_back(element);
                if (measure == startMeasure) _startIndex = _measures.size();
                _measures.push_back(std::move(slot));
            }
}

const Tempo* ZunaPlay::FindTempoInForce(size_t index) const {
    if (_measures.empty()) return nullptr;
    for (size_t i = std::min(index, _measures.size() - 1) + 1; i-- > 0;) {
        const std::vector<TimeElement*>& elements = _measures[i].elements;
        for (auto it = elements.rbegin(); it != elements.rend(); ++it)
            if (const auto* tempo = dynamic_cast<const Tempo*>(*it)) return tempo;
    }
    return nullptr;
}

void ZunaPlay::SetTempo(const Tempo* tempo, bool quiet) {
    _tempoBpm = tempo->GetTempo();
    _tempoUnit = tempo->GetBeatUnit();
    _notes.factor = _click.factor = TempoFactor(tempo);
    if (_countInLeft != 0) return;
    if (!quiet && _noteIndex < _measures.size())
        PlayCounter::SetCounter(_measures[_noteIndex].measure->GetNumber(), tempo->GetBeat(), 0);
    PlayCounter::SetTempo(_tempoBpm, int16_t(_tempoUnit));
}

void ZunaPlay::EnterMeasure(size_t index, StreamClock& stream) {
    const MeasureSlot& slot = _measures[index];
    stream.measureStart += stream.measureDuration;
    const double beatLength = BeatLength(_resolution, slot.unit, stream.carry);
    stream.measureTicks = IntegerPart(slot.beats * beatLength);
    // The tempo changes inside the measure: each counts from its beat on.
    double factor = stream.factor;
    double before = 0.0;
    int32_t fromBeat = 1;
    bool changes = false;
    for (TimeElement* element : slot.elements)
        if (const auto* tempo = dynamic_cast<const Tempo*>(element)) {
            before += (tempo->GetBeat() - fromBeat) * factor;
            fromBeat = tempo->GetBeat();
            factor = TempoFactor(tempo);
            changes = true;
        }
    const double duration = changes ? ((slot.beats + 1 - fromBeat) * factor + before) * beatLength
                                    : slot.beats * stream.factor * beatLength;
    // Never a measure without time, whatever the tempo.
    stream.measureDuration = std::max(1, IntegerPart(duration));
}

void ZunaPlay::Start(int32_t time, Measure* startMeasure) {
    _running = false;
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
        _nextEventTime = _notes.measureStart;
        _previousBeat = 1;
        _previousClock = 0;
        _nextEventTime = NextEventTime();
        _running.store(true, std::memory_order_release);
        return;
    }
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

void ZunaPlay::PrepareClick() {
    _clickReady = false;
    _clickIndex = _startIndex;
    if (const Tempo* tempo = FindTempoInForce(_clickIndex)) SetTempo(tempo, true);
    _click.measureStart = IntegerPart(_nextEventTime);
    _nextClickTime = _click.measureStart;
    _beatIndex = 0;
    _click.measureDuration = 0;
    _click.measureTicks = 0;
    _click.carry = 0;
    EnterClickMeasure();
    const int32_t countIn = GetPrefCountInMeasures();
    if (GetPrefMetronomeOn() != 0 && countIn >= 1 && _metronomePort != kPlayerNoPort && HasClickMeasure()) {
        _countInOffset = countIn * _click.measureDuration;
        _nextClickTime -= _countInOffset;
        _countInLeft = int16_t(countIn);
    } else {
        _countInOffset = 0;
        _countInLeft = 0;
    }
    _clickReady = true;
}

void ZunaPlay::EnterClickMeasure() {
    if (HasClickMeasure()) EnterMeasure(_clickIndex, _click);
}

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

double ZunaPlay::NextEventTime() const {
    if (_noteIndex >= _measures.size() || !_element) return 0.0;
    const MeasureSlot& slot = _measures[_noteIndex];
    int32_t clocks = _element->GetClock() - _previousClock;
    int32_t beats;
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

bool ZunaPlay::SameInstant(size_t measure1, TimeElement* element1, size_t measure2, TimeElement* element2) {
    const int32_t lastBeat = _measures[measure1].beats;
    const int32_t beat1 = element1->GetBeat(), beat2 = element2->GetBeat();
    const int32_t clock1 = element1->GetClock(), clock2 = element2->GetClock();
    if (measure1 == measure2 && beat2 > lastBeat) {
        if (!dynamic_cast<TimeOff*>(element2)) {
            _overflow = true;
            return true;
        }
        if (_overflow) return true;
    }
    if (measure1 != measure2) _overflow = false;
    if (measure1 == measure2 && beat1 == beat2 && clock1 == clock2) return true;
    if (measure2 == measure1 + 1 && beat2 == 1 && clock2 == 0) {
        if (beat1 == lastBeat && clock1 == kClocksInBeat) return true; // the end of a measure
        if (beat1 > lastBeat) return true;                             // past the last beat
    }
    return false;
}

void ZunaPlay::PlayTimeMark(TimeElement* element) {
    auto* mark = static_cast<MarkUp*>(element);
    const bool soloMode = _document->GetSoloFlag() != 0;
    for (SoundEvent* event : Children<MarkUpSoundEventRel>(mark))
        event->Play(_port, soloMode);
    if (_countInLeft == 0 && _noteIndex < _measures.size())
        PlayCounter::SetCounter(_measures[_noteIndex].measure->GetNumber(), mark->GetBeat(), 0);
}

void ZunaPlay::PlayNotes() {
    if (_currentTime == 0 || _nextEventTime > _currentTime || !_element) return;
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
    _nextEventTime = std::min(NextEventTime(), double(_notes.measureStart) + _notes.measureDuration);
}

void ZunaPlay::Tick(int32_t time) {
    if (!Running()) return;
    if (_elapsedOriginPending && _countInLeft == 0) {
        _elapsedOrigin = time;
        _elapsedOriginPending = false;
    }
    _currentTime = time - _countInOffset;
    if (!_document || !_port) return;
    PlayNotes();
    // While a recording listens, the clicks go on after the notes to the end of the record range.
    if (_finished && !RecordCapture::Armed()) return;
    if (_currentTime != 0 && _nextClickTime <= _currentTime && _clickReady) {
        Click(_noteOnNext, _ordinaryBeat);
        _nextClickTime = NextClickTime();
    }
    if (_countInLeft == 0) PlayCounter::SetElapsed(time - _elapsedOrigin);
}

void ZunaPlay::Click(bool noteOn, bool ordinaryBeat) {
    const int channel = GetPrefMetronomeChannel();
    if (_metronomePort != kPlayerNoPort && GetPrefMetronomeOn() != 0 && HasClickMeasure() &&
        InRangeInZunaPlay(channel, kLowestChannel, kHighestChannel)) {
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
    if (noteOn && _countInLeft == 0 && RecordCapture::Armed())
        RecordCapture::AtBeat(HasClickMeasure() ? _measures[_clickIndex].measure->GetNumber() : 0,
                              _beatIndex + 1, _nextClickTime + _countInOffset);
    if (!HasClickMeasure() || _countInLeft != 0) return;
    if (noteOn) PlayPosition::MoveTo(_measures[_clickIndex].measure, _beatIndex);
    PlayCounter::SetCounter(_measures[_clickIndex].measure->GetNumber(), _beatIndex + 1, 0);
}

int32_t ZunaPlay::NextClickTime() {
    if (!HasClickMeasure()) return kNoMoreClicks;
    const int32_t setting = _ordinaryBeat ? GetPrefBeatDuration() : GetPrefBarDuration();
    const int32_t clickLength = std::max(0, setting) * kClickLengthUnits / kClickLengthDivisor;
    if (_noteOnNext) {
        _noteOnNext = false;
        return _nextClickTime + clickLength;
    }
    const int32_t beats = _measures[_clickIndex].beats;
    const int32_t beatLength = _click.measureDuration / beats;
    const int32_t next = _beatIndex == 0 && _countInLeft == 0 ? _click.measureStart + beatLength
                                                              : _nextClickTime + beatLength - clickLength;
    _noteOnNext = true;
    if (_beatIndex >= beats - 1) {
        if (_countInLeft == 0) {
            ++_clickIndex;
            EnterClickMeasure();
        } else {
            --_countInLeft;
        }
        _beatIndex = 0;
        _ordinaryBeat = false;
    } else {
        ++_beatIndex;
        _ordinaryBeat = true;
    }
    return next;
}

int32_t ZunaPlay::ClickChannelProgram(int channel) const {
    for (DocStaff* staff : Children<DocumentDocStaffRel>(_document))
        if (staff->GetChannel(1) == channel) return staff->GetProgram(1);
    return -1;
}

void ZunaPlay::ShowTempoInForce() {
    if (_noteIndex >= _measures.size()) return;
    if (const Tempo* tempo = FindTempoInForce(_noteIndex)) SetTempo(tempo, false);
}

void ZunaClock::Tick(int32_t time, int32_t) {
    if (_player && _player->Running()) _player->Tick(time);
}
