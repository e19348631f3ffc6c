#include "midi/ImportTranscriber.h"

#include "midi/KeyMessages.h"
#include "midi/PendingChord.h"
#include "midi/PendingNote.h"
#include "model/notes/NoteValue.h"
#include "platform/gdi/Windows1252.h"

#include <QByteArray>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kVolumeController = 7;
constexpr uint8_t kMetaText = 0x01;
constexpr uint8_t kMetaTrackName = 0x03;
constexpr int kImportTranscriberMiddleC = 60;
constexpr int kShortestValue = 128;
// The value code of a whole rest.
constexpr uint8_t kWholeRestValue = NoteValue::kWhole;
// The largest division whose whole note's ticks (four beats) fit in 32 bits.
constexpr int32_t kLargestDivisionFor32Bits = INT32_MAX / 4;
constexpr int kMaxGrid = 7;
constexpr int64_t kImportTranscriberThousand = 1000;

// A track name in the document's code page. Files carry no word of their
// names' encoding: most programs now write UTF-8, older ones a single-byte code
// page. Bytes that read as UTF-8 with letters beyond ASCII are turned into the
// code page (a letter it cannot hold becomes '?'); any other bytes are taken as
// they stand, as the code page's own.
std::string DocumentTextOfName(const std::string& bytes) {
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; });
    if (ascii) return bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(QByteArray(bytes.data(), qsizetype(bytes.size())));
    if (utf8.hasError()) return bytes;
    return gdi::TextToWindows1252(text);
}

// a / b for b > 0: in 32 bits when both fit, as the ticks of a file mostly
// do (a 64-bit division is a library call here); the quotient is the same.
int64_t DivideInImportTranscriber(int64_t a, int64_t b) {
    if (a >= 0 && a <= INT32_MAX && b > 0 && b <= INT32_MAX) return int32_t(a) / int32_t(b);
    return a / b;
}

// The nearest multiple of step (thousandths of a tick) to t ticks, halves rounding up.
int64_t NearestOnStep(int64_t t, int64_t step) {
    const int64_t steps = DivideInImportTranscriber(t * kImportTranscriberThousand + step / 2, step);
    return DivideInImportTranscriber(steps * step, kImportTranscriberThousand);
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
    // Bar lines off the grid (a 7/8 measure on a half-note grid, an upbeat
    // of a sixteenth): the grid is made as fine as it takes for every
    // measure to be a whole number of its steps, so that rests and notes
    // can fill each one exactly.
    if (_settings.grid != 0) {
        std::vector<int32_t> lengths{_measures.MeasureTicks(ImportMeasureMap::Meter{})};
        for (const ImportMeasureMap::MeterChange& change : _measures.StatedMeters())
            lengths.push_back(_measures.MeasureTicks(change.meter));
        while (_settings.grid < kMaxGrid && std::any_of(lengths.begin(), lengths.end(), [&](int32_t ticks) {
                   return (int64_t(ticks) * kImportTranscriberThousand) % GridStep() != 0;
               }))
            ++_settings.grid;
    }
}

// ---- values ----

int32_t ImportTranscriber::TicksOfValue(int value) const {
    if (value < 1) return 0;
    // A file's division has 15 bits: asked for every note, its ticks are
    // divided in 32 bits (a 64-bit division is a library call here).
    if (_division >= 0 && _division <= kLargestDivisionFor32Bits) return _division * 4 / value;
    return int32_t(int64_t(_division) * 4 / value);
}

int ImportTranscriber::PlainValueOf(int64_t ticks) const {
    if (ticks < 1) return 0;
    const int64_t whole = int64_t(_division) * 4;
    const int64_t ratio = DivideInImportTranscriber(whole + ticks - 1, ticks); // ceil
    int64_t p = 1;
    while (p < ratio)
        p *= 2;
    // With a coarse division the finest values have no whole tick, or round
    // down to the ticks of a longer one: the longest value of at least one
    // tick that fits.
    while (p > 1 && (p > kShortestValue || TicksOfValue(int(p)) < 1))
        p /= 2;
    return TicksOfValue(int(p)) <= ticks ? int(p) : 0;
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

ImportTranscriber::ValueReading ImportTranscriber::NoteValue(PendingChord* chord, PendingNote* note) {
    ValueReading reading;
    const int32_t duration = note->GetDuration();
    const TupletSpan* span = TupletSpanHere();
    if (span && duration < span->ticks && TupletPiece(WriterTime(), duration, *span, reading) == duration)
        return reading;
    const bool tied = note->GetTiedFrom() || note->GetTiedTo();
    int64_t d = Rounded(duration, !tied);
    // A tied part that the grid rounds past its end is rounded on a finer
    // grid, or taken as it is; a note shorter than every value is written
    // with the shortest one: nothing the file plays is dropped.
    if (d < 1 || d > duration) d = Rounded(duration, true);
    if (d < 1 || d > duration) d = duration;
    reading.value = PlainValueOf(d);
    if (reading.value == 0) reading.value = ShortestValue();
    int32_t t = TicksOfValue(reading.value);
    if (t > _ticksLeft) {
        reading.value = PlainValueOf(_ticksLeft);
        if (reading.value == 0) reading.value = ShortestValue();
        t = TicksOfValue(reading.value);
    }
    const int32_t r = duration - t;
    if (r > 0) {
        reading.dots = int16_t(CountDots(r, t));
        if (reading.dots == 0) SplitNoteRemainder(chord, note, t, r);
    }
    return reading;
}

int ImportTranscriber::ShortestValue() const {
    for (int v = kShortestValue; v > 1; v /= 2)
        if (TicksOfValue(v) >= 1) return v;
    return 1;
}

int32_t ImportTranscriber::ShortestTicks() const {
    const int32_t shortest = TicksOfValue(ShortestValue());
    if (_settings.grid == 0) return shortest;
    return std::max(shortest, TicksOfValue(1 << _settings.grid));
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
    int grid = 0;
    return QuantizedTime(t, gap, division, s, grid);
}

int64_t ImportTranscriber::TupletStep(int n, int32_t division, const ImportSettings& s) {
    // Tuplets of the shortest value allowed inside them, and no finer than the
    // grid: with a sixteenth grid and eighths as the shortest value, triplet
    // eighths (a third of a quarter) are searched.
    const int64_t step = std::max<int64_t>((int64_t(division) * 4 * kImportTranscriberThousand) >> s.grid, 1);
    const int64_t finest =
        int64_t(division) * 4 * kImportTranscriberThousand / std::max<int16_t>(s.tupletFinest, 1);
    return std::max<int64_t>(LargestPowerOfTwoNotAbove(n) * std::max(step, finest) / n, 1);
}

int32_t ImportTranscriber::PointOnGrid(int64_t t, int32_t division, const ImportSettings& s, int grid) {
    const int64_t step = std::max<int64_t>((int64_t(division) * 4 * kImportTranscriberThousand) >> s.grid, 1);
    return int32_t(NearestOnStep(t, grid == 0 ? step : TupletStep(grid, division, s)));
}

int32_t ImportTranscriber::QuantizedTime(int64_t t, int64_t gap, int32_t division, const ImportSettings& s,
                                         int& grid) {
    const int64_t step = std::max<int64_t>((int64_t(division) * 4 * kImportTranscriberThousand) >> s.grid, 1);
    const int64_t q = NearestOnStep(t, step);
    if (!s.tupletsOn) return int32_t(q);
    // An event that follows the one before it closely (a rolled chord, a
    // release just before the next attack) stays on the grid that one took.
    const int64_t shortestGap = TupletStep(3, division, s) / kImportTranscriberThousand / 2;
    if (gap < shortestGap) return PointOnGrid(t, division, s, grid);
    int64_t best = -1;
    int64_t bestDistance = 0;
    int bestSize = 0;
    for (int k = 0; k < s.tupletKind; ++k) {
        const int n = 3 + 2 * k;
        const int64_t c = NearestOnStep(t, TupletStep(n, division, s));
        const int64_t distance = c > t ? c - t : t - c;
        if (best < 0 || distance < bestDistance) {
            best = c;
            bestDistance = distance;
            bestSize = n;
        }
    }
    const int64_t gridDistance = q > t ? q - t : t - q;
    grid = bestDistance < gridDistance ? bestSize : 0;
    return int32_t(grid != 0 ? best : q);
}

// ---- reading ----

TranscribedTrack ImportTranscriber::Transcribe(const MidiFileTrack& track) {
    TranscribedTrack out;
    std::fill(std::begin(_channelSlots), std::end(_channelSlots), int16_t(-1));
    std::memset(_unreleased, 0, sizeof _unreleased);
    _pending.Clear();
    _events.Clear();
    _channelsAtThisTime = 0;
    for (std::vector<TupletSpan>& spans : _tupletSpans)
        spans.clear();
    ReadEvents(track, out);
    if (_settings.grid != 0) {
        Quantize();
    } else {
        if (_settings.tupletsOn) FindExactTuplets();
        SnapToShortestValue();
    }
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
        // In the map's ticks, which may be finer than the file's.
        const auto time = int32_t(std::min<int64_t>(event.tick * _measures.Scale(), INT32_MAX));
        const uint8_t kind = event.status & 0xF0;
        const int channel = event.status & 0x0F;
        if (KeyMessages::IsKeyMessage(event.status)) {
            _events.Append(event.status, event.data1, event.data2, time - previousTime, time);
            previousTime = time;
        } else if (kind == kProgramChange) {
            // Instruments and volumes wait for their channel's voice, which
            // its first note gives: the voices follow the order of the music.
            out.program[channel] = event.data1;
        } else if (kind == kControlChange && event.data1 == kVolumeController) {
            out.volume[channel] = event.data2;
        } else if (event.status == 0xFF && (event.data1 == kMetaTrackName || event.data1 == kMetaText)) {
            // The track name holds; a text names the staves only when no name came.
            if (event.data1 == kMetaTrackName) {
                out.name = DocumentTextOfName(event.data);
                named = true;
            } else if (!named) {
                out.name = DocumentTextOfName(event.data);
            }
        }
    }
}

void ImportTranscriber::Quantize() {
    if (_stage) _stage("Quantification...");
    if (_settings.tupletsOn) {
        QuantizeWithTuplets();
        return;
    }
    // Every event goes to the nearest point of the plain grid: the rounding
    // keeps the events' order, so no attack lands before the one before it
    // and every release stays between its neighbours.
    const int64_t step = GridStep();
    for (MidiEvent& event : _events.Events())
        event.time = int32_t(NearestOnStep(event.time, step));
    CloseArticulationGaps();
    ReleasesFirst(_events.Events());
}

void ImportTranscriber::CloseArticulationGaps() {
    // A performer releases a note a little before the next one, or before
    // the end of its beat: a quarter held to 85 % of its time reads, once
    // quantised, as a dotted eighth and a sixteenth rest, which no musician
    // writes for it. A silence after a release lasts up to the next attack
    // of the channel, or up to the next beat when that comes first; the
    // note keeps it when it is no longer than one step of the grid (a
    // sixteenth at most: on a coarser grid one step is a rest a performer
    // means) or than a quarter of the note. A longer silence is written (a
    // staccato, a rest), and tuplet spans keep their own steps.
    std::vector<MidiEvent>& events = _events.Events();
    constexpr int kArticulationValue = 16;
    constexpr int32_t kNoteShareOfGap = 4;
    const auto step = int32_t(std::clamp<int64_t>(GridStep() / kImportTranscriberThousand, 1,
                                                  std::max(TicksOfValue(kArticulationValue), 1)));
    std::vector<int32_t> attacksOf[16];
    for (const MidiEvent& event : events)
        if (event.IsNoteOn()) attacksOf[event.status & 0x0F].push_back(event.time);
    std::vector<std::vector<int32_t>> struck(16 * 128);
    bool moved = false;
    for (std::size_t i = 0; i < events.size(); ++i) {
        MidiEvent& event = events[i];
        const int channel = event.status & 0x0F;
        std::vector<int32_t>& attacks = struck[std::size_t(channel * 128 + (event.data1 & 0x7F))];
        if (event.IsNoteOn()) {
            attacks.push_back(event.time);
            continue;
        }
        if (!event.IsNoteOff() || attacks.empty()) continue;
        const int32_t attack = attacks.front();
        attacks.erase(attacks.begin());
        const int32_t length = event.time - attack;
        if (length <= 0) continue;
        const int64_t beat =
            _measures.BeatAtOrAfter(int64_t(event.time) + _firstMeasureUsed) - _firstMeasureUsed;
        const std::vector<int32_t>& channelAttacks = attacksOf[channel];
        const auto next = std::lower_bound(channelAttacks.begin(), channelAttacks.end(), event.time);
        const int64_t until = std::min<int64_t>(next == channelAttacks.end() ? INT64_MAX : *next, beat);
        const int64_t gap = until - event.time;
        if (gap <= 0 || gap > std::max(step, length / kNoteShareOfGap)) continue;
        if (InsideTupletSpan(channel, event.time) || InsideTupletSpan(channel, until)) continue;
        event.time = int32_t(until);
        moved = true;
    }
    if (moved)
        std::stable_sort(events.begin(), events.end(),
                         [](const MidiEvent& a, const MidiEvent& b) { return a.time < b.time; });
}

bool ImportTranscriber::InsideTupletSpan(int channel, int64_t time) const {
    for (const TupletSpan& span : _tupletSpans[channel])
        if (time > span.start && time < span.start + span.ticks) return true;
    return false;
}

void ImportTranscriber::SnapToShortestValue() {
    // Without quantisation the events still go to the nearest point of the
    // shortest value (outside exact tuplet spans): every silence and every
    // duration is then a sum of written values, and no tick is left over
    // that no rest or note could take.
    std::vector<MidiEvent>& events = _events.Events();
    const int64_t step = std::max<int64_t>(TicksOfValue(ShortestValue()), 1) * kImportTranscriberThousand;
    for (MidiEvent& event : events) {
        const std::vector<TupletSpan>& spans = _tupletSpans[event.status & 0x0F];
        auto it = std::upper_bound(spans.begin(), spans.end(), int64_t(event.time),
                                   [](int64_t time, const TupletSpan& s) { return time < s.start; });
        if (it != spans.begin() && event.time <= (it - 1)->start + (it - 1)->ticks) continue;
        event.time = int32_t(NearestOnStep(event.time, step));
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.time < b.time; });
    ReleasesFirst(events);
}

int64_t ImportTranscriber::GridStep() const {
    return std::max<int64_t>((int64_t(_division) * 4 * kImportTranscriberThousand) >> _settings.grid, 1);
}

void ImportTranscriber::QuantizeWithTuplets() {
    // Each channel's music is cut into stretches of the time of a plain
    // value; a stretch whose attacks are plainly on a tuplet grid becomes a
    // tuplet span, every other goes to the plain grid. All events of a span
    // (attacks and releases) go to its grid, so that every duration in it is
    // a whole number of its steps and the group always fills its time.
    std::vector<MidiEvent>& events = _events.Events();
    std::vector<int64_t> attacks[16];
    for (const MidiEvent& event : events)
        if (event.IsNoteOn()) attacks[event.status & 0x0F].push_back(event.time);
    for (int channel = 0; channel < 16; ++channel)
        if (!attacks[channel].empty()) FindTupletSpans(attacks[channel], _tupletSpans[channel]);
    for (MidiEvent& event : events)
        event.time = SnappedTime(event.time, _tupletSpans[event.status & 0x0F]);
    // Channels on different grids may change places; within a channel the
    // order stays.
    std::stable_sort(events.begin(), events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.time < b.time; });
    CloseArticulationGaps();
    ReleasesFirst(events);
}

void ImportTranscriber::FindExactTuplets() {
    // Without quantisation a stretch is a tuplet group only when every note
    // event of the channel in it lies exactly on its grid.
    std::vector<int64_t> times[16];
    for (const MidiEvent& event : _events.Events())
        if (event.IsNoteOn() || event.IsNoteOff()) times[event.status & 0x0F].push_back(event.time);
    for (int channel = 0; channel < 16; ++channel)
        if (!times[channel].empty()) FindTupletSpans(times[channel], _tupletSpans[channel]);
}

int64_t ImportTranscriber::ShortestTupletUnit() const {
    const int64_t finest =
        int64_t(_division) * 4 * kImportTranscriberThousand / std::max<int16_t>(_settings.tupletFinest, 1);
    return _settings.grid == 0 ? finest : std::max(GridStep(), finest);
}

void ImportTranscriber::FindTupletSpans(const std::vector<int64_t>& attacks,
                                        std::vector<TupletSpan>& spans) const {
    // Spans start at the measure's start and are halved down to the shortest
    // value a tuplet may hold; a measure whose start is off the plain grid
    // keeps plain values.
    const int64_t whole = int64_t(_division) * 4 * kImportTranscriberThousand;
    int64_t largest = ShortestTupletUnit() * 2;
    if (largest > whole) return;
    while (largest * 2 <= whole)
        largest *= 2;
    for (int32_t m = 0; m < ImportMeasureMap::kMaxMeasures; ++m) {
        const int64_t start = _measures.StartOf(m) - _firstMeasureUsed;
        if (start > attacks.back()) break;
        const int64_t end = start + _measures.TicksOf(m);
        if (end <= attacks.front() || start < 0) continue;
        if (_settings.grid != 0 && start * kImportTranscriberThousand % GridStep() != 0) continue;
        for (int64_t from = start * kImportTranscriberThousand; from < end * kImportTranscriberThousand;
             from += largest)
            DecideTupletSpan(attacks, from, largest, end * kImportTranscriberThousand, spans);
    }
}

void ImportTranscriber::DecideTupletSpan(const std::vector<int64_t>& attacks, int64_t from, int64_t size,
                                         int64_t end, std::vector<TupletSpan>& spans) const {
    const int64_t shortestUnit = ShortestTupletUnit();
    if (from >= end || size < shortestUnit * 2) return;
    const int64_t half = size / 2;
    const bool wholeTicks = from % kImportTranscriberThousand == 0 && size % kImportTranscriberThousand == 0;
    if (from + size <= end && wholeTicks) {
        const int64_t first = from / kImportTranscriberThousand;
        const auto ticks = int32_t(size / kImportTranscriberThousand);
        const auto lo = std::lower_bound(attacks.begin(), attacks.end(), first);
        if (lo == attacks.end() || *lo >= first + ticks) return; // nothing struck here
        int bestCount = 0;
        int bestScore = 0;
        const int maxCount = (_settings.tupletKind - 1) * 2 + 3;
        for (int n = 3; n <= maxCount; n += 2) {
            if (size / LargestPowerOfTwoNotAbove(n) < shortestUnit) continue;
            const int score = TupletSpanScore(attacks, first, ticks, n);
            if (score > bestScore) {
                bestScore = score;
                bestCount = n;
            }
        }
        if (bestCount != 0) {
            spans.push_back(TupletSpan{first, ticks, int16_t(bestCount)});
            return;
        }
    }
    DecideTupletSpan(attacks, from, half, end, spans);
    DecideTupletSpan(attacks, from + half, half, end, spans);
}

int ImportTranscriber::TupletSpanScore(const std::vector<int64_t>& attacks, int64_t from, int32_t size,
                                       int n) const {
    // 0 when the attacks in the span do not read as a tuplet of n, else the
    // number of its inner steps struck. A tuplet needs a written value for
    // its step, no attack nearer a plain point that is not one of its own,
    // and either half or more of its inner steps struck, or every struck inner
    // step so close to it that the plain grid is out of the question (a
    // triplet quarter and eighth that fill the group). Without quantisation
    // every event in the span must lie exactly on one of its points.
    const TupletSpan span{from, size, int16_t(n)};
    ValueReading reading;
    if (size < 2 * n || !SpanReading(span, 1, reading)) return 0;
    unsigned struck = 0;
    int inner = 0;
    if (_settings.grid == 0) {
        for (auto it = std::lower_bound(attacks.begin(), attacks.end(), from);
             it != attacks.end() && *it < from + size; ++it) {
            const int k = StepOfSpan(span, *it);
            if (PointOfSpan(span, k) != *it) return 0;
            if (k >= 1 && k < n && !(struck & (1u << k))) ++inner;
            struck |= 1u << k;
        }
        return inner;
    }
    bool allClose = true;
    for (auto it = std::lower_bound(attacks.begin(), attacks.end(), from);
         it != attacks.end() && *it < from + size; ++it) {
        const int64_t t = *it;
        const int k = StepOfSpan(span, t);
        const int64_t tupletDistance = std::abs(t - PointOfSpan(span, k));
        const int64_t plain = NearestOnStep(t, GridStep());
        const int64_t plainDistance = std::abs(t - plain);
        if (k >= 1 && k < n && tupletDistance < plainDistance) {
            if (!(struck & (1u << k))) ++inner;
            struck |= 1u << k;
            allClose &= tupletDistance * 4 <= plainDistance;
        } else if (plainDistance <= tupletDistance && PointOfSpan(span, StepOfSpan(span, plain)) != plain) {
            return 0; // played on a plain point inside the span
        }
    }
    if (inner == 0) return 0;
    return inner >= (n + 1) / 2 || allClose ? inner : 0;
}

int32_t ImportTranscriber::SnappedTime(int64_t t, const std::vector<TupletSpan>& spans) const {
    auto it = std::upper_bound(spans.begin(), spans.end(), t,
                               [](int64_t time, const TupletSpan& s) { return time < s.start; });
    if (it != spans.begin()) {
        const TupletSpan& span = *(it - 1);
        if (t < span.start + span.ticks) return int32_t(PointOfSpan(span, StepOfSpan(span, t)));
    }
    return int32_t(NearestOnStep(t, GridStep()));
}

const ImportTranscriber::TupletSpan* ImportTranscriber::TupletSpanHere() const {
    if (_writingChannel < 0 || _tupletSpans[_writingChannel].empty()) return nullptr;
    return TupletSpanAt(WriterTime());
}

const ImportTranscriber::TupletSpan* ImportTranscriber::TupletSpanAt(int64_t t) const {
    if (_writingChannel < 0) return nullptr;
    const std::vector<TupletSpan>& spans = _tupletSpans[_writingChannel];
    auto it = std::upper_bound(spans.begin(), spans.end(), t,
                               [](int64_t time, const TupletSpan& s) { return time < s.start; });
    if (it == spans.begin()) return nullptr;
    const TupletSpan& span = *(it - 1);
    return t < span.start + span.ticks ? &span : nullptr;
}

int64_t ImportTranscriber::NextTupletBoundary(int64_t t) const {
    if (_writingChannel < 0) return INT64_MAX;
    if (const TupletSpan* span = TupletSpanAt(t)) return span->start + span->ticks;
    const std::vector<TupletSpan>& spans = _tupletSpans[_writingChannel];
    auto it = std::upper_bound(spans.begin(), spans.end(), t,
                               [](int64_t time, const TupletSpan& s) { return time < s.start; });
    return it != spans.end() ? it->start : INT64_MAX;
}

int64_t ImportTranscriber::PointOfSpan(const TupletSpan& span, int step) {
    // Steps of a span whose ticks do not divide by its count differ by a
    // tick; the points are the nearest ticks, and the group keeps its time.
    return span.start + (int64_t(step) * span.ticks * 2 + span.count) / (2 * span.count);
}

int ImportTranscriber::StepOfSpan(const TupletSpan& span, int64_t t) {
    const int64_t step = (std::clamp<int64_t>(t - span.start, 0, span.ticks) * span.count * 2 + span.ticks) /
                         (2 * int64_t(span.ticks));
    return int(std::min<int64_t>(step, span.count));
}

bool ImportTranscriber::SpanReading(const TupletSpan& span, int steps, ValueReading& reading) const {
    // `steps` of n in the time of the plain value of the span: one step is
    // written m times shorter than that value (m the largest power of two
    // below n), a power of two of them that much longer.
    const int m = LargestPowerOfTwoNotAbove(span.count);
    if (steps < 1 || steps > m || (steps & (steps - 1)) != 0) return false;
    const int64_t whole = int64_t(_division) * 4;
    if (whole % span.ticks != 0) return false;
    const int64_t value = whole / span.ticks * m / steps;
    if ((value & (value - 1)) != 0 || value > std::min<int>(kShortestValue, _settings.tupletFinest))
        return false;
    reading = ValueReading{};
    reading.value = int(value);
    reading.tupletNum = int16_t(m);
    reading.tupletDen = span.count;
    return true;
}

int32_t ImportTranscriber::TupletPiece(int64_t at, int32_t room, const TupletSpan& span,
                                       ValueReading& reading) const {
    const int first = StepOfSpan(span, at);
    if (PointOfSpan(span, first) != at) return 0;
    for (int steps = LargestPowerOfTwoNotAbove(span.count); steps >= 1; steps /= 2) {
        if (first + steps > span.count) continue;
        const int64_t ticks = PointOfSpan(span, first + steps) - at;
        if (ticks <= room && SpanReading(span, steps, reading)) return int32_t(ticks);
    }
    return 0;
}

int64_t ImportTranscriber::WriterTime() const {
    return _measures.StartOf(_measure) - _firstMeasureUsed + _measures.TicksOf(_measure) - _ticksLeft;
}

int64_t ImportTranscriber::TimeOfSymbol(const TranscribedSymbol& symbol) const {
    return _measures.StartOf(symbol.measure) - _firstMeasureUsed + symbol.offset;
}

void ImportTranscriber::FitToTupletSpans(PendingChord* chord) {
    if (_writingChannel < 0 || _tupletSpans[_writingChannel].empty()) return;
    // A chord that reaches into or out of a tuplet span is cut there (its
    // parts tied); inside one, a duration no single tuplet value writes is
    // cut into the longest that do.
    const int64_t at = WriterTime();
    const int64_t boundary = NextTupletBoundary(at);
    if (at + chord->HeadDuration() > boundary) chord->SplitAt(int32_t(boundary - at));
    const TupletSpan* span = TupletSpanAt(at);
    if (!span || chord->HeadDuration() >= span->ticks) return;
    ValueReading reading;
    const int32_t piece = TupletPiece(at, chord->HeadDuration(), *span, reading);
    if (piece > 0 && piece < chord->HeadDuration()) chord->SplitAt(piece);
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

std::vector<uint16_t> ImportTranscriber::ReleasesStillComing(const std::vector<MidiEvent>& events) {
    // For each note-off: how many further note-offs of its channel and key
    // come before that key is struck again.
    std::vector<uint16_t> coming(events.size(), 0);
    std::vector<uint16_t> count(16 * 128, 0);
    for (std::size_t i = events.size(); i-- > 0;) {
        const MidiEvent& e = events[i];
        uint16_t& c = count[std::size_t((e.status & 0x0F) * 128 + (e.data1 & 0x7F))];
        if (e.IsNoteOn()) {
            c = 0;
        } else if (e.IsNoteOff()) {
            coming[i] = c;
            if (c < UINT16_MAX) ++c;
        }
    }
    return coming;
}

void ImportTranscriber::Dispatch(TranscribedTrack& out) {
    if (_stage && _settings.grid != 0) _stage("Ordonnement...");
    const std::vector<MidiEvent>& events = _events.Events();
    const std::vector<uint16_t> coming = ReleasesStillComing(events);
    int32_t previous = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const MidiEvent& event = events[i];
        const int32_t delta = event.time - previous;
        previous = event.time;
        if (delta != 0) _channelsAtThisTime = 0;
        _pending.AdvanceSounding(delta);
        if (event.IsNoteOn())
            NoteOnReceived(event.status, int8_t(event.data1), int8_t(event.data2), delta, event.time, out);
        else if (event.IsNoteOff())
            NoteOffReceived(event.status, int8_t(event.data1), coming[i]);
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
    // A key struck again while it sounds: the sounding note ends here (one
    // voice cannot hold a key twice); its own note-off comes later and is
    // paired with it, first struck first released.
    _pending.EndSoundingNote(status, key);
    uint16_t& unreleased = _unreleased[channel][uint8_t(key) & 0x7F];
    if (unreleased < UINT16_MAX) ++unreleased;
    // Notes struck at one instant make one chord, even when some of them
    // already ended at that instant (notes of no length).
    PendingChord* last = _pending.LastChordOfChannelAnywhere(channel);
    if (delta == 0 && last && last->GetTime() == time) {
        _pending.JoinChord(last, new PendingNote(status, key, velocity));
    } else {
        // The instant is new to this channel even when another channel
        // struck at it first: its sounding chord is then continued, not joined.
        const bool seen = (_channelsAtThisTime & (1u << channel)) != 0;
        const bool ended = delta != 0 || !seen ? _pending.ChannelChordsEnded(channel)
                                               : _pending.ChannelChordsEndedButLast(channel);
        if (ended)
            _pending.AddNoteOn(status, key, velocity, delta != 0 || !seen ? delta : 0, time);
        else
            _pending.ContinueInNewChord(status, key, velocity, time);
    }
    _channelsAtThisTime |= 1u << channel;
    (key >= kImportTranscriberMiddleC ? out.highCount : out.lowCount) += 1;
}

void ImportTranscriber::NoteOffReceived(uint8_t status, int8_t key, uint16_t releasesComing) {
    const int channel = status & 0x0F;
    uint16_t& unreleased = _unreleased[channel][uint8_t(key) & 0x7F];
    if (unreleased == 0) return; // a repeated note-off: nothing of that key was struck
    --unreleased;
    // First in, first out: this note-off belongs to the earliest note-on of
    // the key that has none yet. When that one was already ended by a
    // re-strike, the note now sounding waits for a later note-off, unless
    // too few come before the key is struck again: then this one ends it.
    if (unreleased > 0 && releasesComing >= unreleased) return;
    unreleased = 0;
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
    _writingChannel = channel;
    int64_t expected = 0;
    PendingChord* chord = _pending.First();
    while (chord && !_tooLong) {
        if (chord->GetChannel() != channel) {
            chord = chord->Next();
            continue;
        }
        if (chord->GetTime() > expected) {
            const int32_t unwritten = WriteRests(int32_t(chord->GetTime() - expected), voice);
            expected = chord->GetTime() - unwritten;
            // A silence too short for a rest is given to the chord after it.
            if (unwritten > 0)
                for (PendingNote* n = chord->FirstNote(); n; n = n->GetNext())
                    n->SetDuration(n->GetDuration() + unwritten);
        } else if (chord->GetTime() < expected) {
            // The chord before was written longer than it sounded (a note
            // shorter than every value): this one starts where that ends, and
            // ends in its place.
            const auto late = int32_t(expected - chord->GetTime());
            for (PendingNote* n = chord->FirstNote(); n; n = n->GetNext())
                n->SetDuration(std::max(n->GetDuration() - late, 0));
        }
        // A note whose note-off came at its onset lasts as long as the notes
        // struck with it (a flam, a drum hit under a chord); alone, until the
        // channel's next chord within its measure; the channel's last one, or
        // one with no room at all, takes the shortest value the settings write.
        bool noLength = false;
        int32_t struckWith = 0;
        for (PendingNote* n = chord->FirstNote(); n; n = n->GetNext()) {
            noLength |= n->GetDuration() < 1;
            if (n->GetDuration() >= 1 && (struckWith == 0 || n->GetDuration() < struckWith))
                struckWith = n->GetDuration();
        }
        if (noLength) {
            PendingChord* following = chord->NextOfChannel();
            while (following && following->GetTime() <= chord->GetTime())
                following = following->NextOfChannel();
            int64_t length = struckWith > 0 ? struckWith : following ? following->GetTime() - expected : 0;
            length = std::min<int64_t>(length, _ticksLeft);
            if (length < 1) {
                // Inside a tuplet span the shortest is one of its steps.
                const TupletSpan* span = TupletSpanHere();
                const int64_t at = span ? WriterTime() : 0;
                length = std::min<int64_t>(
                    span ? PointOfSpan(*span, std::min<int>(StepOfSpan(*span, at) + 1, span->count)) - at
                         : ShortestTicks(),
                    _ticksLeft);
            }
            for (PendingNote* n = chord->FirstNote(); n; n = n->GetNext())
                if (n->GetDuration() < 1) n->SetDuration(int32_t(length));
        }
        chord->EqualiseDurations();
        // Shorter than every value: it takes the shortest, and what follows moves.
        ValueReading tuplet;
        if (chord->FirstNote() && chord->HeadDuration() < TicksOfValue(ShortestValue()) &&
            !(TupletSpanHere() && TupletPiece(WriterTime(), chord->HeadDuration(), *TupletSpanHere(),
                                              tuplet) == chord->HeadDuration()))
            chord->SetAllDurations(std::min(TicksOfValue(ShortestValue()), _ticksLeft));
        if (chord->HeadDuration() >= 1) {
            FitToTupletSpans(chord);
            WriteChord(chord, voice);
            expected += chord->HeadDuration();
        }
        chord = chord->Next();
    }
    if (_silenceUntil > expected && !_tooLong) WriteRests(int32_t(_silenceUntil - expected), voice);
    // The voice's last measure is filled with rests, as every measure before it.
    if (_silenceUntil == 0 && !_tooLong && !voice.symbols.empty() && _ticksLeft < _measures.TicksOf(_measure))
        WriteRests(_ticksLeft, voice);
    _writingChannel = -1;
    // The channel's chords are done with.
    for (PendingChord* c = _pending.First(); c;) {
        PendingChord* next = c->Next();
        if (c->GetChannel() == channel) _pending.Remove(c);
        c = next;
    }
}

void ImportTranscriber::FillVoiceTo(TranscribedVoice& voice, int32_t measures) {
    if (voice.symbols.empty()) return;
    const TranscribedSymbol& last = voice.symbols.back();
    _measure = last.measure;
    _ticksLeft = _measures.TicksOf(_measure) - last.offset - last.ticks;
    _tupletGroup = -1;
    _tooLong = false;
    if (_ticksLeft <= 0) NextMeasure();
    int64_t gap = _ticksLeft;
    for (int32_t m = _measure + 1; m < measures; ++m)
        gap += _measures.TicksOf(m);
    if (_measure < measures && gap > 0) WriteRests(int32_t(std::min<int64_t>(gap, INT32_MAX)), voice);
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

bool ImportTranscriber::IsWholeMeasure(int32_t span) const {
    const int32_t measure = _measures.TicksOf(_measure);
    if (span != measure || _ticksLeft != measure || measure >= 2 * TicksOfValue(kWholeRestValue))
        return false;
    // A measure shorter than its meter (an upbeat) counts its rests out.
    const ImportMeasureMap::Meter meter = _measures.MeterOf(_measure);
    if (int64_t(measure) * meter.unit != int64_t(TicksOfValue(kWholeRestValue)) * meter.beats) return false;
    // A tuplet span reaching into the measure keeps its own rests.
    if (_writingChannel < 0 || _tupletSpans[_writingChannel].empty()) return true;
    const int64_t start = WriterTime();
    return !TupletSpanAt(start) && NextTupletBoundary(start) >= start + measure;
}

int32_t ImportTranscriber::WriteRests(int32_t gap, TranscribedVoice& voice) {
    int32_t unwritten = 0;
    while (gap > 0 && !_tooLong) {
        const int32_t span = std::min(gap, _ticksLeft);
        // The span is filled with as many rests as it takes, longest first;
        // with tuplets allowed, a silence of a tuplet value is a tuplet rest.
        int32_t left = span;
        // A whole measure of silence is one whole rest, whatever the meter,
        // as engravers write it; a measure as long as a double whole or
        // longer is counted out in rests of its own length.
        if (IsWholeMeasure(span)) {
            TranscribedSymbol rest;
            rest.rest = true;
            rest.measure = _measure;
            rest.offset = 0;
            rest.ticks = span;
            rest.value = kWholeRestValue;
            _tupletGroup = -1;
            voice.symbols.push_back(rest);
            _maxMeasure = std::max(_maxMeasure, _measure);
            left = 0;
        }
        while (left > 0) {
            ValueReading r;
            int32_t used = 0;
            // Rests end at the start and the end of a tuplet span; inside
            // one they take its values, the whole span a plain one.
            const bool spans = _writingChannel >= 0 && !_tupletSpans[_writingChannel].empty();
            const int64_t here = spans ? WriterTime() + (span - left) : 0;
            const int32_t room =
                spans ? int32_t(std::min<int64_t>(left, NextTupletBoundary(here) - here)) : left;
            const TupletSpan* tuplet = spans ? TupletSpanAt(here) : nullptr;
            if (tuplet && room < tuplet->ticks) {
                used = TupletPiece(here, room, *tuplet, r);
            } else {
                r = RestValue(room);
                if (r.value == 0) break;
                used = TicksOfValue(r.value);
                if (r.dots) used = int32_t(Rounded(room, true));
                // A rest off its own beat gives way to the longest one that
                // starts on it: after a dotted quarter, an eighth and a half.
                const int32_t at = _measures.TicksOf(_measure) - _ticksLeft + (span - left);
                if (at % TicksOfValue(r.value) != 0) {
                    int v = r.value;
                    while (v < kShortestValue && (at % TicksOfValue(v) != 0 || TicksOfValue(v) > room))
                        v *= 2;
                    if (TicksOfValue(v) >= 1 && at % TicksOfValue(v) == 0 && TicksOfValue(v) <= room) {
                        r = ValueReading{};
                        r.value = v;
                        used = TicksOfValue(v);
                    }
                }
            }
            if (used < 1 || used > room) break;
            TranscribedSymbol rest;
            rest.rest = true;
            rest.measure = _measure;
            rest.offset = _measures.TicksOf(_measure) - _ticksLeft + (span - left);
            rest.ticks = used;
            rest.value = uint8_t(r.value);
            rest.dots = r.dots;
            rest.tupletNum = r.tupletNum;
            rest.tupletDen = r.tupletDen;
            JoinTupletGroup(rest, voice);
            voice.symbols.push_back(rest);
            _maxMeasure = std::max(_maxMeasure, _measure);
            left -= used;
        }
        _ticksLeft -= span;
        gap -= span;
        unwritten = left;
        if (_ticksLeft == 0) NextMeasure();
    }
    // What no rest could express before the chord that follows, in its measure.
    return _ticksLeft == _measures.TicksOf(_measure) ? 0 : unwritten;
}

void ImportTranscriber::JoinTupletGroup(TranscribedSymbol& symbol, const TranscribedVoice& voice) {
    if (symbol.tupletDen <= 1) {
        _tupletGroup = -1;
        return;
    }
    // The chords and rests of one tuplet span make one group.
    const int64_t at = TimeOfSymbol(symbol);
    const TupletSpan* span = TupletSpanAt(at);
    const int64_t spanStart = span ? span->start : at;
    const bool joins = _tupletGroup >= 0 && !voice.symbols.empty() &&
                       voice.symbols.back().tupletGroup == _tupletGroup && span &&
                       spanStart == _tupletGroupStart;
    if (!joins) {
        _tupletGroup = _nextTupletGroup++;
        _tupletGroupStart = spanStart;
    }
    symbol.tupletGroup = _tupletGroup;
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
            JoinTupletGroup(symbol, voice);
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
