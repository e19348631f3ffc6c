#include "midi/ZunaInput.h"

#include "edit/notes/BeamOperations.h"
#include "edit/notes/BeatRebeaming.h"
#include "edit/notes/CarriedMarks.h"
#include "edit/notes/VoiceRespacing.h"
#include "edit/structure/MeasureNumbering.h"
#include "midi/ImportMeasureMap.h"
#include "midi/ImportTranscriber.h"
#include "midi/KeyMessages.h"
#include "midi/PlayedBeats.h"
#include "midi/RecordCapture.h"
#include "midi/RecordClockMap.h"
#include "midi/RecordEntry.h"
#include "midi/RecordedVoiceWriter.h"
#include "midi/WinMidiPort.h"
#include "model/notes/VoiceSymbol.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/staves/DocStaff.h"
#include "platform/mm/SequencerInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr uint8_t kRecNoteOff = 0x80;
constexpr uint8_t kRecNoteOn = 0x90;
constexpr uint8_t kRecKindMask = 0xF0;
constexpr uint8_t kRecChannelMask = 0x0F;
constexpr uint8_t kRecLeadingVelocity = 60;
constexpr int32_t kRecResolution = 240;
constexpr int kRecFirstChannel = 1;
constexpr int kRecLastChannel = 16;
constexpr int kRecMaxGrid = 7;

ZunaInput* gZunaInput = nullptr;
ZunaInput::InputOpener gInputOpener;

// The input channel of the settings, 0..15.
int SetChannelInZunaInput() {
    return std::clamp<int>(GetPrefMidiInChannel(), kRecFirstChannel, kRecLastChannel) - 1;
}

ImportSettings RecordingSettings() {
    ImportSettings settings;
    settings.grid = int16_t(std::clamp<int>(GetPrefRecordQuantize() - 1, 0, kRecMaxGrid));
    settings.tupletsOn = GetPrefRecordTuplets() != 0;
    settings.tupletKind = int16_t(std::clamp<int>(GetPrefTupletSizes(), 1, 5));
    settings.tupletFinest = int16_t(1 << std::clamp<int>(GetPrefTupletMinDivision(), 1, kRecMaxGrid));
    return settings;
}

} // namespace

ZunaInput::ZunaInput() = default;

ZunaInput::~ZunaInput() {
    Close();
    if (gZunaInput == this) gZunaInput = nullptr;
    WinMidiPort::SetThruPort(WinMidiPort::kNoPort);
    WinMidiPort::SetThruChannel(WinMidiPort::kNoPort);
}

ZunaInput* ZunaInput::Instance() {
    if (!gZunaInput) gZunaInput = new ZunaInput;
    return gZunaInput;
}

bool ZunaInput::Exists() {
    return gZunaInput != nullptr;
}

void ZunaInput::Destroy() {
    delete gZunaInput;
    gZunaInput = nullptr;
}

void ZunaInput::SetInputOpener(InputOpener opener) {
    gInputOpener = std::move(opener);
}

const char* ZunaInput::RefusalText(Refusal refusal) {
    switch (refusal) {
    case Refusal::None:
        return "";
    case Refusal::NoArmedStaff:
        return "Il n'y a pas de portée selectionnée pour l'enregistrement. Sélectionnez-en une en cliquant "
               "la "
               "case 'Enr.' dans la table de mixage";
    case Refusal::NoStartMeasure:
        return "La mesure de début d'enregistrement n'existe pas dans cette partition.";
    case Refusal::BadInputPort:
        return "Port MIDI d'entrée non valide";
    case Refusal::NoSequencer:
        return "Aucun séquenceur MIDI n'est disponible sur cette machine : l'enregistrement MIDI est "
               "impossible.";
    case Refusal::MultiMeasureRest:
        return "";
    }
    return "";
}

void ZunaInput::Prepare(Document* document, WinMidiPort* port) {
    _document = document;
    _port = port;
    if (_port) _port->ClearInput();
    _events.Clear();
    _held.fill(0);
    _early.fill(0);
    _lastTime = 0;
    _channel = kNoChannel;
    _wrongChannel = false;
    _stopTaken = false;
}

ZunaInput::Refusal ZunaInput::Start(MeasureStaff* caretCell) {
    // A machine without a sequencer is said first: arming a staff would not help.
    if (!gInputOpener && !SequencerInput::Available()) return Refusal::NoSequencer;
    DocStaff* armed = RecordEntry::ArmedStaff(_document);
    if (!armed) return Refusal::NoArmedStaff;
    if (!RecordRange::Bounded(_document, _range)) return Refusal::NoStartMeasure;
    if (RecordRange::MeetsMultiMeasureRest(_document, _range)) return Refusal::MultiMeasureRest;
    // A message is kept by the time it came at, not by when the input's
    // thread reads it: one played before the end point and read after it is
    // still recorded.
    auto callback = [](uint32_t message, int32_t time) {
        WinMidiPort::MidiInputCallback(message, RecordCapture::ListeningAt(time), false, time);
    };
    if (gInputOpener) {
        _inputOpen = gInputOpener(GetPrefMidiInDevice(), callback);
    } else {
        _input = std::make_unique<SequencerInput>();
        _inputOpen = _input->Open(GetPrefMidiInDevice(), callback);
    }
    if (!_inputOpen) return Refusal::BadInputPort;
    _recordStaff = RecordEntry::ChooseRecordStaff(armed, caretCell);
    if (_recordStaff->GetPlayOn() != 0) {
        // When the recorded staff plays, the thru sounds the armed staff's
        // active voice, also when the caret chose its neighbour.
        const int16_t voice = armed->GetActiveVoice();
        WinMidiPort::SetThruPort(armed->GetPort(voice));
        WinMidiPort::SetThruChannel(armed->GetChannel(voice));
    }
    return Refusal::None;
}

void ZunaInput::Poll() {
    if (!_recordStaff || !_port) return;
    PortInputEntry entry;
    if (_port->getNextElement(entry)) {
        // Messages dropped after the last one taken may have held a key-up:
        // the keys held end where the last message came.
        if (_port->TakeDropsAfterLast()) EndHeldKeysAfterDrop(_lastEntryTime);
        TakeStop();
        return;
    }
    // A key-up may have been lost with the messages dropped just before this
    // one: no key stays held by it, each ends where this message came.
    if (entry.afterDrop) EndHeldKeysAfterDrop(entry.time);
    _lastEntryTime = entry.time;
    if (KeyMessages::IsKeyMessage(entry.status)) RecordEvent(entry);
}

void ZunaInput::EndHeldKeysAfterDrop(int32_t entryTime) {
    if (_stopTaken || !(RecordCapture::Capturing() || RecordCapture::Stopped())) return;
    EndHeldKeysAt(entryTime - RecordCapture::StartTime());
}

void ZunaInput::KeepEarlyKey(const PortInputEntry& entry) {
    const uint8_t key = entry.data1 & 0x7F;
    const uint8_t velocity = entry.data2 & 0x7F;
    if (KeyMessages::IsKeyStrike(entry.status, velocity))
        _early[key] = velocity;
    else
        _early[key] = 0;
}

void ZunaInput::TakeEarlyKeys() {
    // Keys still held when the capture opened were struck for its first beat
    // (a musician is often a little early): they start at the start point
    // with the velocity they were struck with.
    const auto status = uint8_t(kRecNoteOn | (SetChannelInZunaInput() & kRecChannelMask));
    for (std::size_t key = 0; key < _early.size(); ++key) {
        if (_early[key] == 0) continue;
        _events.Append(status, uint8_t(key), _early[key], 0, _lastTime);
        ++_held[key];
        _early[key] = 0;
    }
}

void ZunaInput::RecordEvent(const PortInputEntry& entry) {
    // Keys struck before the start point on the set channel wait for it;
    // they do not choose the recording's channel.
    const bool early =
        !(RecordCapture::Capturing() || RecordCapture::Stopped()) || entry.time < RecordCapture::StartTime();
    if (early) {
        if ((entry.status & kRecChannelMask) == SetChannelInZunaInput() && !_stopTaken) KeepEarlyKey(entry);
        return;
    }
    if (_channel == kNoChannel) {
        _channel = entry.status & kRecChannelMask;
        _wrongChannel = _channel != SetChannelInZunaInput();
    }
    // Only the set channel is recorded, and only while the first message came on it.
    if (_wrongChannel || (entry.status & kRecChannelMask) != SetChannelInZunaInput()) return;
    // A message that came after the end point (it raced the close) is dropped.
    if (RecordCapture::Stopped() && entry.time > RecordCapture::StopTime()) return;
    if (_stopTaken) return;
    TakeEarlyKeys();
    // Times never go back: a message is never put before the one recorded last.
    const int32_t t = std::max({0, entry.time - RecordCapture::StartTime(), _lastTime});
    const int32_t delta = _events.Events().empty() ? 0 : t - _lastTime;
    _lastTime = t;
    const uint8_t key = entry.data1 & 0x7F;
    const uint8_t velocity = entry.data2 & 0x7F;
    MidiEvent event{delta, t, entry.status, key, velocity};
    if (event.IsNoteOn()) {
        ++_held[key];
    } else if (_held[key] > 0) {
        --_held[key];
    }
    _events.Append(entry.status, key, velocity, delta, t);
}

int ZunaInput::HeldKeyCount() const {
    int count = 0;
    for (uint8_t held : _held)
        count += held;
    return count;
}

void ZunaInput::EndHeldKeysAt(int32_t time) {
    const int32_t t = std::max(time, _lastTime);
    const auto status = uint8_t(kRecNoteOff | (SetChannelInZunaInput() & kRecChannelMask));
    for (std::size_t key = 0; key < _held.size(); ++key)
        for (; _held[key] > 0; --_held[key]) {
            _events.Append(status, uint8_t(key), 0, t - _lastTime, t);
            _lastTime = t;
        }
}

void ZunaInput::TakeStop() {
    if (_stopTaken || !RecordCapture::Stopped()) return;
    TakeEarlyKeys();
    _stopTaken = true;
    // Every key still held at the end point ends there: nothing is written at or after it.
    EndHeldKeysAt(RecordCapture::StopTime() - RecordCapture::StartTime());
}

void ZunaInput::Close() {
    if (_input) _input->Close();
    _input.reset();
    _inputOpen = false;
}

bool ZunaInput::WriteRecording(GraphicPort* port, WindowSheet* sheet) {
    // Messages still queued are recorded before anything is written.
    while (_port && !_port->IsInputEmpty())
        Poll();
    TakeStop();
    if (RecordCapture::Capturing()) TakeEarlyKeys();
    if (!_recordStaff || _events.Events().empty() || _wrongChannel) return false;
    std::vector<Measure*> all = DocumentMeasures(_document);
    auto first = std::find_if(all.begin(), all.end(),
                              [&](Measure* m) { return m->GetNumber() == _range.startMeasure; });
    auto last =
        std::find_if(all.begin(), all.end(), [&](Measure* m) { return m->GetNumber() == _range.endMeasure; });
    if (first == all.end() || last == all.end() || last < first) return false;
    const std::vector<Measure*> measures(first, last + 1);
    const auto endIndex = int32_t(measures.size()) - 1;

    // Ticks per quarter: the clock units of a quarter at the tempo of the start
    // measure; where the tempo changes in the range the clock map rescales.
    const double startFactor = RecordEntry::SecondsPerQuarter(_document, measures.front());
    const auto division = std::max(1, int32_t(kRecResolution * startFactor));
    // The measures last the beats the player gave them while the musician played.
    const std::vector<ImportMeasureMap::Meter> meters = PlayedBeats::Meters(measures);
    const ImportMeasureMap map(meters, division);
    const RecordClockMap clocks(measures, map, startFactor);
    const auto beatOf = [&](int32_t i) {
        return map.TicksOf(i) / std::max<int16_t>(1, meters[size_t(i)].beats);
    };

    // The start measure keeps what its entry voice holds before the start beat.
    MeasureStaff* startCell = DocMeasureStaffRel::FindMeasureStaff(measures.front(), _recordStaff);
    if (!startCell) return false;
    // The end measure is recorded up to the end of its end beat; when no
    // music of the entry voice follows there, to its end.
    MeasureStaff* endCell = DocMeasureStaffRel::FindMeasureStaff(measures.back(), _recordStaff);
    int32_t endHi = beatOf(endIndex) * _range.endBeat;
    if (!endCell || !RecordEntry::EntryChordFrom(endCell, endHi, division)) endHi = map.TicksOf(endIndex);
    const int32_t startPosition = beatOf(0) * (_range.startBeat - 1);
    const int32_t startHi = endIndex == 0 ? endHi : map.TicksOf(0);
    // The start measure is made to hold exactly its time up to the start
    // beat (ClearSpan shortens kept music that sounds past it and fills what
    // is missing with rests): the recording is written from the start beat.
    const int32_t used = startPosition;
    // The capture's clock starts at the start beat.
    const double startClock = clocks.ClockAt(startPosition);

    if (!RecordCapture::Stopped() && HeldKeyCount() > 0) {
        // Keys held when the musician stopped last to the next beat of the measure's grid.
        const int64_t at = clocks.TicksAt(_lastTime + startClock);
        const PlayedBeats::Place place = PlayedBeats::PlaceOf(measures, at, division);
        const int64_t next = map.StartOf(place.index) + int64_t(place.beat) * beatOf(place.index);
        EndHeldKeysAt(int32_t(std::llround(clocks.ClockAt(next) - startClock)));
    }
    // Relative times from where the recording is written in the start measure.
    EventList events;
    for (const MidiEvent& e : _events.Events())
        events.Append(e.status, e.data1, e.data2, 0,
                      int32_t(std::max<int64_t>(0, clocks.TicksAt(e.time + startClock) - used)));
    const int64_t rangeEnd = map.StartOf(endIndex) + endHi - used;
    const ImportSettings settings = RecordingSettings();
    if (settings.grid != 0) {
        events.PutNoteOffsFirst(double(division) / kRecResolution);
        const MidiEvent& lead = events.Events().front();
        if (lead.IsNoteOff())
            events.Prepend(uint8_t(kRecNoteOn | (lead.status & kRecChannelMask)), lead.data1,
                           kRecLeadingVelocity, 0, 0);
    }
    int64_t silenceUntil = rangeEnd;
    if (!RecordCapture::Stopped()) {
        // Stopped early: rests end the measure in which the last event lies, within the range.
        const int64_t lastTime = events.Events().back().time + used;
        const int32_t m = PlayedBeats::PlaceOf(measures, lastTime, division).index;
        silenceUntil = std::min<int64_t>(rangeEnd, map.StartOf(m) + map.TicksOf(m) - used);
    }

    MidiFileTrack track;
    for (const MidiEvent& e : events.Events())
        track.events.push_back(MidiFileEvent{e.time, e.status, e.data1, e.data2, {}});
    ImportTranscriber transcriber(settings, map);
    transcriber.SetRecordingFrame(used, int32_t(silenceUntil));
    TranscribedTrack transcribed = transcriber.Transcribe(track);
    if (transcribed.voices.empty()) return false;
    TranscribedVoice voice = std::move(transcribed.voices.front());
    // Nothing is written at or after the end of the range.
    voice.symbols.erase(std::remove_if(voice.symbols.begin(), voice.symbols.end(),
                                       [&](const TranscribedSymbol& s) {
                                           return s.measure > endIndex ||
                                                  map.StartOf(s.measure) + s.offset >= rangeEnd + used;
                                       }),
                        voice.symbols.end());
    if (voice.symbols.empty()) return false;

    // Only now is the score touched: the start measure from the start beat,
    // the later measures as far as the recording reaches.
    std::vector<VoiceSymbol*> unplaced =
        RecordEntry::ClearSpan(port, sheet, _document, startCell, startPosition, startHi, division);
    const int32_t lastIndex = std::min(endIndex, voice.symbols.back().measure);
    for (int32_t i = 1; i <= lastIndex; ++i) {
        MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(measures[size_t(i)], _recordStaff);
        if (!cell) continue;
        const int32_t hi = i == endIndex ? endHi : map.TicksOf(i);
        const std::vector<VoiceSymbol*> rests =
            RecordEntry::ClearSpan(port, sheet, _document, cell, 0, hi, division);
        unplaced.insert(unplaced.end(), rests.begin(), rests.end());
    }
    const std::vector<VoiceSymbol*> written =
        RecordedVoiceWriter::Write(port, sheet, _document, _recordStaff, measures, map, voice);
    unplaced.insert(unplaced.end(), written.begin(), written.end());
    {
        // What was just written stands where nothing stood: the marks stay
        // with the chords they stood at, and the notes keep the velocities played.
        const CarriedMarks::Unplaced recorded(unplaced);
        RespaceMeasureRange(_document, port, sheet, 1, measures.front()->GetNumber(),
                            measures[size_t(lastIndex)]->GetNumber());
    }
    auto* notePref = DocumentPreferencesRel::Get<NotePref>(_document);
    if (notePref && notePref->GetAutoBeam() != 0) {
        SetCurrentNotePref(_document, port);
        // Only what was recorded is beamed: the music kept around it keeps its beams.
        const std::vector<BeamSymbol*> sequence = BeamSymbolsOf(written);
        if (!sequence.empty()) RebeamBeamSymbols(port, sheet, sequence);
    }
    return !written.empty();
}
