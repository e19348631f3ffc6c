#include "midi/ImportTranscriber.h"

#include "midi/PendingChord.h"
#include "midi/PendingNote.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kVolumeController = 7;
constexpr uint8_t kMetaText = 0x01;
constexpr uint8_t kMetaTrackName = 0x03;
constexpr int kImportTranscriberMiddleC = 60;
constexpr int kShortestValue = 128;
constexpr int kMaxGrid = 7;
constexpr int64_t kImportTranscriberThousand = 1000;

// The nearest multiple of step (thousandths of a tick) to t ticks, halves rounding up.
int64_t NearestOnStep(int64_t t, int64_t step) {
    return ((t * kImportTranscriberThousand + step / 2) / step) * step / kImportTranscriberThousand;
}

int LargestPowerOfTwoNotAbove(int n) {
    int p = 1;
    while (p * 2 <= n)
        p *= 2;
    return p;
}

} // namespace

ImportTranscriber::ImportTranscriber(const ImportSettings& settings, const ImportMeasureMap& measures)
    : _settings(settings), _measures(measures), _division(measures.Division()) {
    _settings.grid = std::clamp<int16_t>(_settings.grid, 0, kMaxGrid);
    _settings.tupletKind = std::clamp<int16_t>(_settings.tupletKind, 1, 5);
    _settings.tupletFinest = std::clamp<int16_t>(_settings.tupletFinest, 2, kShortestValue);
}

// ---- values ----

int32_t ImportTranscriber::TicksOfValue(int value) const {
    return value >= 1 ? int32_t(int64_t(_division) * 4 / value) : 0;
}

int ImportTranscriber::PlainValueOf(int64_t ticks) const {
    if (ticks < 1) return 0;
    const int64_t whole = int64_t(_division) * 4;
    const int64_t ratio = (whole + ticks - 1) / ticks; // ceil
    int64_t p = 1;
    while (p < ratio)
        p *= 2;
    if (p > kShortestValue) return 0;
    // A value of no ticks (a coarse division) is no value.
    return TicksOfValue(int(p)) >= 1 ? int(p) : 0;
}

int ImportTranscriber::CountDots(int32_t remainder, int32_t base) {
    int32_t r = remainder;
    int32_t divisor = 2;
    int dots = 0;
    while (r > 0 && base > divisor) {
        r -= base / divisor;
        divisor *= 2;
        ++dots;
    }
    return r == 0 ? dots : 0;
}

int64_t ImportTranscriber::Rounded(int64_t t, bool retryFiner) const {
    if (_settings.grid == 0) return t;
    int i = _settings.grid;
    int64_t d = t;
    do {
        const int64_t step = (int64_t(_division) * 4 * kImportTranscriberThousand) >> i;
        d = NearestOnStep(t, std::max<int64_t>(step, 1));
        ++i;
    } while (retryFiner && d > t && i <= kMaxGrid);
    return d;
}

ImportTranscriber::ValueReading ImportTranscriber::RestValue(int32_t t) const {
    ValueReading reading;
    const int64_t d = Rounded(t, true);
    if (d < 1 || d > t) return reading;
    reading.value = PlainValueOf(d);
    if (reading.value == 0) return reading;
    const int32_t used = TicksOfValue(reading.value);
    if (d - used > 0) reading.dots = int16_t(CountDots(int32_t(d - used), used));
    return reading;
}

bool ImportTranscriber::TupletValue(int32_t d, ValueReading& reading) const {
    const int maxCount = (_settings.tupletKind - 1) * 2 + 3;
    if (d <= 0) return false;
    const int p = PlainValueOf(d);
    if (p <= 1) return false;
    const int v = p / 2; // written one value longer than the plain value
    if (v > _settings.tupletFinest) return false;
    const int32_t base = TicksOfValue(v);
    for (int n = 3; n <= maxCount; n += 2) {
        const int m = LargestPowerOfTwoNotAbove(n);
        if (int64_t(m) * base / n == d) {
            reading.value = v;
            reading.tupletNum = int16_t(m);
            reading.tupletDen = int16_t(n);
            return true;
        }
    }
    return false;
}

ImportTranscriber::ValueReading ImportTranscriber::NoteValue(PendingChord* chord, PendingNote* note) {
    ValueReading reading;
    const int32_t duration = note->GetDuration();
    if (_settings.tupletsOn && TupletValue(duration, reading)) return reading;
    const bool tied = note->GetTiedFrom() || note->GetTiedTo();
    const int64_t d = Rounded(duration, !tied);
    if (d < 1 || d > duration) return reading;
    reading.value = PlainValueOf(d);
    if (reading.value == 0) return reading;
    int32_t t = TicksOfValue(reading.value);
    if (t > _ticksLeft) {
        reading.value = PlainValueOf(_ticksLeft);
        if (reading.value == 0) return reading;
        t = TicksOfValue(reading.value);
    }
    const int32_t r = duration - t;
    if (r > 0) {
        reading.dots = int16_t(CountDots(r, t));
        if (reading.dots == 0) SplitNoteRemainder(chord, note, t, r);
    }
    return reading;
}

void ImportTranscriber::SplitNoteRemainder(PendingChord* chord, PendingNote* note, int32_t t, int32_t r) {
    if (r < 1 || PlainValueOf(r) == 0) return;
    PendingChord* target = chord->NextOfChannel();
    if (!target || target->GetTime() != chord->GetTime() + t) {
        target = new PendingChord(chord->GetChannel(), chord->GetTime() + t);
        target->SetNext(chord->Next());
        chord->SetNext(target);
    }
    target->AddNote(note->CutAt(t));
}

int32_t ImportTranscriber::QuantizedTime(int64_t t, int64_t gap, int32_t division, const ImportSettings& s) {
    const int64_t step = std::max<int64_t>((int64_t(division) * 4 * kImportTranscriberThousand) >> s.grid, 1);
    const int64_t q = NearestOnStep(t, step);
    const int64_t shortestGap = int64_t(division) * 4 / std::max<int16_t>(s.tupletFinest, 1);
    if (!s.tupletsOn || (gap != 0 && gap < shortestGap)) return int32_t(q);
    int64_t best = -1;
    int64_t bestDistance = 0;
    for (int k = 0; k < s.tupletKind; ++k) {
        const int n = 3 + 2 * k;
        const int64_t tstep = std::max<int64_t>(LargestPowerOfTwoNotAbove(n) * step / n, 1);
        const int64_t c = NearestOnStep(t, tstep);
        const int64_t distance = c > t ? c - t : t - c;
        if (best < 0 || distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    const int64_t gridDistance = q > t ? q - t : t - q;
    return int32_t(bestDistance < gridDistance ? best : q);
}

// ---- reading ----

TranscribedTrack ImportTranscriber::Transcribe(const MidiFileTrack& track) {
    TranscribedTrack out;
    std::fill(std::begin(_channelSlots), std::end(_channelSlots), int16_t(-1));
    std::memset(_staleOffs, 0, sizeof _staleOffs);
    _pending.Clear();
    _events.Clear();
    _seenAtThisTime = false;
    ReadEvents(track, out);
    if (_settings.grid != 0) Quantize();
    Dispatch(out);
    _events.Clear();
    WriteChannelNotes(out);
    _pending.Clear();
    return out;
}

void ImportTranscriber::ReadEvents(const MidiFileTrack& track, TranscribedTrack& out) {
    bool named = false;
    int32_t previousTime = 0;
    for (const MidiFileEvent& event : track.events) {
        const auto time = int32_t(event.tick);
        const uint8_t kind = event.status & 0xF0;
        const int channel = event.status & 0x0F;
        if (kind == kNoteOn || kind == kNoteOff) {
            _events.Append(event.status, event.data1, event.data2, time - previousTime, time);
            previousTime = time;
        } else if (kind == kProgramChange) {
            AssignChannelSlot(channel);
            out.program[channel] = event.data1;
        } else if (kind == kControlChange && event.data1 == kVolumeController) {
            AssignChannelSlot(channel);
            out.volume[channel] = event.data2;
        } else if (event.status == 0xFF && (event.data1 == kMetaTrackName || event.data1 == kMetaText)) {
            // The track name holds; a text names the staves only when no name came.
            if (event.data1 == kMetaTrackName) {
                out.name = event.data;
                named = true;
            } else if (!named) {
                out.name = event.data;
            }
        }
    }
}

void ImportTranscriber::Quantize() {
    int64_t previous = 0; // the previous event's time before quantisation
    int32_t lastQuantized = 0;
    for (MidiEvent& event : _events.Events()) {
        const int64_t t = event.time;
        const int32_t q = QuantizedTime(t, t - previous, _division, _settings);
        previous = t;
        // A tuplet reading may land after the next event's grid point: no
        // event is put before the one that came before it.
        event.time = std::max(q, lastQuantized);
        lastQuantized = event.time;
    }
    ReleasesFirst(_events.Events());
}

void ImportTranscriber::ReleasesFirst(std::vector<MidiEvent>& events) {
    // A performer's legato lets a note sound a little into the next one; once
    // both fall on one grid point, the release comes first, so that the notes
    // follow each other instead of making a chord tied over. A release of a
    // key struck earlier at that same point keeps its place: that short note
    // still lasts until the next chord.
    std::vector<MidiEvent> group;
    for (std::size_t from = 0; from < events.size();) {
        std::size_t to = from + 1;
        while (to < events.size() && events[to].time == events[from].time)
            ++to;
        if (to - from > 1) {
            group.clear();
            auto struckHere = [&](const MidiEvent& off, std::size_t before) {
                for (std::size_t k = from; k < before; ++k)
                    if (events[k].IsNoteOn() && events[k].data1 == off.data1 &&
                        (events[k].status & 0x0F) == (off.status & 0x0F))
                        return true;
                return false;
            };
            for (std::size_t k = from; k < to; ++k)
                if (events[k].IsNoteOff() && !struckHere(events[k], k)) group.push_back(events[k]);
            for (std::size_t k = from; k < to; ++k)
                if (!events[k].IsNoteOff() || struckHere(events[k], k)) group.push_back(events[k]);
            std::copy(group.begin(), group.end(), events.begin() + long(from));
        }
        from = to;
    }
}

void ImportTranscriber::Dispatch(TranscribedTrack& out) {
    int32_t previous = 0;
    for (const MidiEvent& event : _events.Events()) {
        const int32_t delta = event.time - previous;
        previous = event.time;
        if (delta != 0) _seenAtThisTime = false;
        _pending.AdvanceSounding(delta);
        if (event.IsNoteOn())
            NoteOnReceived(event.status, int8_t(event.data1), int8_t(event.data2), delta, event.time, out);
        else if (event.IsNoteOff())
            NoteOffReceived(event.status, int8_t(event.data1));
    }
    // Notes never released end with the track's last note event.
    for (PendingChord* c = _pending.First(); c; c = c->Next())
        for (PendingNote* n = c->FirstNote(); n; n = n->GetNext())
            n->SetEnded();
}

void ImportTranscriber::NoteOnReceived(uint8_t status, int8_t key, int8_t velocity, int32_t delta,
                                       int32_t time, TranscribedTrack& out) {
    const int channel = status & 0x0F;
    AssignChannelSlot(channel);
    // A repeated note whose key still sounds: the sounding one ends here, and
    // the note-off meant for it will be passed over.
    if (_pending.EndSoundingNote(status, key)) ++_staleOffs[channel][uint8_t(key)];
    const bool ended = delta != 0 || !_seenAtThisTime ? _pending.ChannelChordsEnded(channel)
                                                      : _pending.ChannelChordsEndedButLast(channel);
    if (ended)
        _pending.AddNoteOn(status, key, velocity, delta != 0 || !_seenAtThisTime ? delta : 0, time);
    else
        _pending.ContinueInNewChord(status, key, velocity, time);
    _seenAtThisTime = true;
    (key >= kImportTranscriberMiddleC ? out.highCount : out.lowCount) += 1;
}

void ImportTranscriber::NoteOffReceived(uint8_t status, int8_t key) {
    const int channel = status & 0x0F;
    AssignChannelSlot(channel);
    uint8_t& stale = _staleOffs[channel][uint8_t(key)];
    if (stale > 0) {
        --stale;
        return;
    }
    _pending.EndSoundingNote(status, key);
}

// ---- channel slots ----

int ImportTranscriber::AssignChannelSlot(int channel) {
    for (int half = 0; half < 2; ++half) {
        const int from = half * kVoicesPerStaff;
        for (int i = from; i < from + kVoicesPerStaff; ++i)
            if (_channelSlots[i] == channel) return i;
        for (int i = from; i < from + kVoicesPerStaff; ++i)
            if (_channelSlots[i] < 0) {
                _channelSlots[i] = int16_t(channel);
                return i;
            }
    }
    return -1;
}

bool ImportTranscriber::FindChannelSlot(int channel, int& staff, int& voice) const {
    for (int i = 0; i < kSlots; ++i)
        if (_channelSlots[i] == channel) {
            staff = i / kVoicesPerStaff;
            voice = i % kVoicesPerStaff + 1;
            return true;
        }
    return false;
}

// ---- writing ----

void ImportTranscriber::WriteChannelNotes(TranscribedTrack& out) {
    _tooLong = false;
    for (int channel = 0; channel < 16; ++channel) {
        int staff = 0;
        int voice = 0;
        if (!FindChannelSlot(channel, staff, voice)) continue;
        TranscribedVoice written;
        written.channel = channel;
        written.staff = staff;
        written.voice = voice;
        WriteChannel(channel, written);
        if (written.symbols.empty()) continue;
        out.secondStaffUsed |= staff == 1;
        out.measuresUsed = std::max(out.measuresUsed, _maxMeasure + 1);
        out.voices.push_back(std::move(written));
    }
    out.tooLong = _tooLong;
}

void ImportTranscriber::WriteChannel(int channel, TranscribedVoice& voice) {
    _measure = 0;
    _maxMeasure = 0;
    _ticksLeft = std::max(1, _measures.TicksOf(0) - _firstMeasureUsed);
    _tupletGroup = -1;
    int64_t expected = 0;
    PendingChord* chord = _pending.First();
    while (chord && !_tooLong) {
        if (chord->GetChannel() != channel) {
            chord = chord->Next();
            continue;
        }
        // A note whose note-off came at its onset lasts until the channel's next chord.
        PendingChord* following = chord->NextOfChannel();
        for (PendingNote* n = chord->FirstNote(); n; n = n->GetNext())
            if (n->GetDuration() < 1) n->SetDuration(following ? following->GetTime() - chord->GetTime() : 0);
        chord->EqualiseDurations();
        if (chord->GetTime() > expected) WriteRests(int32_t(chord->GetTime() - expected), voice);
        expected = std::max<int64_t>(expected, chord->GetTime());
        if (chord->HeadDuration() >= 1) {
            WriteChord(chord, voice);
            expected += chord->HeadDuration();
        }
        chord = chord->Next();
    }
    if (_silenceUntil > expected && !_tooLong) WriteRests(int32_t(_silenceUntil - expected), voice);
    // The channel's chords are done with.
    for (PendingChord* c = _pending.First(); c;) {
        PendingChord* next = c->Next();
        if (c->GetChannel() == channel) _pending.Remove(c);
        c = next;
    }
}

void ImportTranscriber::NextMeasure() {
    ++_measure;
    if (_measure >= ImportMeasureMap::kMaxMeasures) {
        _tooLong = true;
        _measure = ImportMeasureMap::kMaxMeasures - 1;
    }
    _ticksLeft = _measures.TicksOf(_measure);
    _tupletGroup = -1;
}

void ImportTranscriber::WriteRests(int32_t gap, TranscribedVoice& voice) {
    while (gap > 0 && !_tooLong) {
        const int32_t span = std::min(gap, _ticksLeft);
        // The span is filled with as many rests as it takes, longest first;
        // a silence too short for any rest is dropped.
        int32_t left = span;
        while (left > 0) {
            const ValueReading r = RestValue(left);
            if (r.value == 0) break;
            int32_t used = TicksOfValue(r.value);
            if (r.dots) used = int32_t(Rounded(left, true));
            if (used < 1 || used > left) break;
            TranscribedSymbol rest;
            rest.rest = true;
            rest.measure = _measure;
            rest.offset = _measures.TicksOf(_measure) - _ticksLeft + (span - left);
            rest.ticks = used;
            rest.value = uint8_t(r.value);
            rest.dots = r.dots;
            voice.symbols.push_back(rest);
            _maxMeasure = std::max(_maxMeasure, _measure);
            left -= used;
        }
        _ticksLeft -= span;
        gap -= span;
        if (_ticksLeft == 0) NextMeasure();
    }
}

void ImportTranscriber::WriteChord(PendingChord* chord, TranscribedVoice& voice) {
    if (chord->HeadDuration() > _ticksLeft) chord->SplitAt(_ticksLeft);
    const int32_t offset = _measures.TicksOf(_measure) - _ticksLeft;
    int32_t symbolIndex = -1;
    for (PendingNote* note = chord->FirstNote(); note; note = note->GetNext()) {
        const ValueReading reading = NoteValue(chord, note);
        if (reading.value == 0) continue;
        if (symbolIndex < 0) {
            TranscribedSymbol symbol;
            symbol.measure = _measure;
            symbol.offset = offset;
            symbol.value = uint8_t(reading.value);
            symbol.dots = reading.dots;
            symbol.tupletNum = reading.tupletNum;
            symbol.tupletDen = reading.tupletDen;
            if (reading.tupletDen > 1) {
                // Consecutive chords of one ratio share a group of at most its count.
                const bool joins = _tupletGroup >= 0 && !voice.symbols.empty() &&
                                   voice.symbols.back().tupletGroup == _tupletGroup &&
                                   voice.symbols.back().tupletDen == reading.tupletDen &&
                                   voice.symbols.back().tupletNum == reading.tupletNum &&
                                   _tupletCount < reading.tupletDen;
                if (!joins) {
                    _tupletGroup = _nextTupletGroup++;
                    _tupletCount = 0;
                }
                symbol.tupletGroup = _tupletGroup;
                ++_tupletCount;
            } else {
                _tupletGroup = -1;
            }
            voice.symbols.push_back(symbol);
            symbolIndex = int32_t(voice.symbols.size()) - 1;
            _maxMeasure = std::max(_maxMeasure, _measure);
        }
        TranscribedSymbol& symbol = voice.symbols[std::size_t(symbolIndex)];
        const bool twice = std::any_of(symbol.notes.begin(), symbol.notes.end(),
                                       [&](const TranscribedNote& n) { return n.key == note->GetKey(); });
        if (!twice) symbol.notes.push_back(TranscribedNote{note->GetKey(), note->GetVelocity(), false});
        note->SetWrittenIndex(symbolIndex);
        // A continuation ties back to its earlier part when that was written
        // in the voice's symbol just before.
        if (PendingNote* earlier = note->GetTiedFrom();
            earlier && earlier->GetWrittenIndex() == symbolIndex - 1 && symbolIndex > 0) {
            for (TranscribedNote& n : voice.symbols[std::size_t(symbolIndex - 1)].notes)
                if (n.key == note->GetKey()) n.tieToNext = true;
        }
    }
    if (symbolIndex >= 0) {
        TranscribedSymbol& symbol = voice.symbols[std::size_t(symbolIndex)];
        symbol.ticks = chord->HeadDuration();
        std::sort(symbol.notes.begin(), symbol.notes.end(),
                  [](const TranscribedNote& a, const TranscribedNote& b) { return a.key < b.key; });
    }
    _ticksLeft -= chord->HeadDuration();
    if (_ticksLeft <= 0) {
        _ticksLeft = 0;
        NextMeasure();
    }
}
