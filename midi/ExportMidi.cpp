/*
 * Builds a format 1 Standard MIDI File in memory from the score and writes it to disk on Commit.
 * BeginFile must come first: it writes the header, gives each measure its place in ticks and
 * writes the conductor track with meters and tempi. WritePartTracks then adds one track for each
 * staff and voice slot that has events, using the same measure spans, so that notes and tempi
 * share one time base. Track length and track count are unknown when their places are written and
 * are patched in afterwards.
 */
#include "midi/ExportMidi.h"

#include "edit/structure/BarlineRanges.h"
#include "midi/MIDIUtility.h"
#include "midi/PlayedBeats.h"
#include "model/notes/MarkUp.h"
#include "model/notes/NoteOn.h"
#include "model/notes/SoundEvent.h"
#include "model/notes/Tempo.h"
#include "model/notes/TimeElement.h"
#include "model/notes/TimeOn.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StaffCustomStaffBotRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/SimpleStaff.h"
#include "model/structure/staves/Staff.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"
#include "store/File.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

namespace {

constexpr int kSmfQuartersPerWhole = 4;
constexpr int kSmfFormat = 1;
constexpr int kSmfHeaderLength = 6;
// The count follows the tag "MThd" (4 bytes), the header length (4) and the format (2).
constexpr size_t kSmfTrackCountOffset = 10;
constexpr int kSmfFirstVoiceSlot = 1;
constexpr int kSmfLastVoiceSlot = 8;
constexpr int kSmfFirstChannel = 1;
constexpr int kSmfLastChannel = 16;
constexpr int kSmfLastProgram = 128;
constexpr int kSmfLargestData = 127;
constexpr int kSmfLargestNumerator = 255;
// One second per quarter, that is 60 quarters a minute.
constexpr int32_t kSmfSecondPerQuarter = 1000000;
constexpr int32_t kSmfLargestTempo = 0xFFFFFF;
// The largest value that four groups of seven bits can hold.
constexpr int64_t kSmfLargestDelta = 0x0FFFFFFF;
constexpr double kSmfMicrosecondsPerMinute = 60000000.0;

constexpr uint8_t kSmfNoteOn = 0x90;
constexpr uint8_t kSmfControlChange = 0xB0;
constexpr uint8_t kSmfProgramChange = 0xC0;
constexpr uint8_t kSmfVolumeController = 7;
constexpr uint8_t kSmfMeta = 0xFF;
constexpr uint8_t kSmfMetaTrackName = 0x03;
constexpr uint8_t kSmfMetaEndOfTrack = 0x2F;
constexpr uint8_t kSmfMetaTempo = 0x51;
constexpr uint8_t kSmfMetaTimeSignature = 0x58;
constexpr uint8_t kSmfClocksPerClick = 24;
constexpr uint8_t kSmfThirtySecondsPerQuarter = 8;

// Most significant byte first, the byte order of MIDI files whatever the machine's own.
void AppendWord32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// Overwrites four bytes that are already there; the vector is not grown, so the place must have
// been reserved before.
void PatchWord32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + size_t(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

void AppendText(std::vector<uint8_t>& bytes, const char* text) {
    while (*text)
        bytes.push_back(static_cast<uint8_t>(*text++));
}

// The order matters beyond listing: each measure starts where the one before it in this list ends.
std::vector<Measure*> ScoreOrderMeasures(Document* document) {
    std::vector<Measure*> measures;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                measures.push_back(measure);
    return measures;
}

// The number (1..8) of the event's voice slot in its staff; 0 when the slot
// is not one of the staff's.
int SlotNumberOf(const SoundEvent* event) {
    DocStaff* docStaff = event->GetDocStaff();
    if (!docStaff) return 0;
    for (int slot = kSmfFirstVoiceSlot; slot <= kSmfLastVoiceSlot; ++slot)
        if (docStaff->GetVoiceSlot(slot) == event->GetVoiceSlot()) return slot;
    return 0;
}

// The staff group of the document staff's first staff, null when it has none.
AllStaff* StaffGroupOf(DocStaff* docStaff) {
    // Only the first staff is looked at. With no staff the pointer is null, both casts give null
    // and so does the function.
    Staff* staff = Children<DocStaffStaffRel>(docStaff).Next();
    MultiStaff* entry = nullptr;
    if (auto* simple = dynamic_cast<SimpleStaff*>(staff))
        entry = simple;
    else if (auto* bottom = dynamic_cast<StaffBot*>(staff))
        entry = StaffCustomStaffBotRel::GetStaffCustom(bottom);
    return entry ? AllMultiStaffRel::GetAllStaff(entry) : nullptr;
}

} // namespace

ExportMidi::ExportMidi(Document* document, int division) : _document(document), _division(division) {}

// The exponent that a time signature event stores in place of the denominator: 4 gives 2, 8 gives
// 3. Other values round down to a power of two, so 6 also gives 2, and a denominator below 1
// counts as a quarter.
int ExportMidi::BeatUnitLog2(int denominator) {
    if (denominator < 1) return 2;
    int log2 = 0;
    while (denominator > 1) {
        denominator >>= 1;
        ++log2;
    }
    return log2;
}

// Microseconds per quarter for a mark of bpm beats of the given note value. At 120 with unit 4 and
// no dots the beat is 0.25 of a whole note, giving 60000000 / (120 x 4 x 0.25) = 500000. Unusable
// values fall back to one second per quarter, which also keeps the divisions below from meeting a
// zero.
int32_t ExportMidi::TempoMicroseconds(int bpm, int unit, int dots, int ratioLeft, int ratioRight) {
    if (bpm <= 0 || unit < 1 || ratioLeft <= 0 || ratioRight <= 0) return kSmfSecondPerQuarter;
    // One dot gives 1.5, two dots 1.75; a ratio of 3 to 2 shortens the beat to two thirds.
    const double dotFactor = dots <= 0 ? 1.0 : 2.0 - std::pow(0.5, dots);
    const double beat = 1.0 / unit * dotFactor * ratioRight / ratioLeft;
    const double micros = std::trunc(kSmfMicrosecondsPerMinute / (bpm * kSmfQuartersPerWhole * beat));
    // The event has three bytes for the tempo. Three quarters a minute would need 20000000 and is
    // held at 16777215.
    return static_cast<int32_t>(std::clamp(micros, 1.0, double(kSmfLargestTempo)));
}

// Writes seven bits per byte, highest group first, with the top bit set on all bytes but the last:
// 200 becomes 0x81 0x48. The groups are collected lowest first and then emitted backwards. The
// clamp turns a negative value into 0 and limits the rest to 28 bits, which is why four groups are
// enough.
void ExportMidi::AppendVariableLength(std::vector<uint8_t>& bytes, int64_t value) {
    const auto clamped = static_cast<uint32_t>(std::clamp<int64_t>(value, 0, kSmfLargestDelta));
    uint8_t groups[4];
    int count = 0;
    uint32_t rest = clamped;
    do {
        groups[count++] = static_cast<uint8_t>(rest & 0x7F);
        rest >>= 7;
    } while (rest != 0);
    while (count > 1)
        bytes.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
    bytes.push_back(groups[0]);
}

void ExportMidi::Put(std::initializer_list<uint8_t> bytes) {
    _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
}

void ExportMidi::SizeMeasures() {
    _measures.clear();
    int64_t start = 0;
    // Carried from bar to bar and from measure to measure, so the length of a bar can depend on
    // those before it and the measures must be sized in score order.
    int remainder = 0;
    for (Measure* measure : ScoreOrderMeasures(_document)) {
        // A measure lasts as it plays: one holding more than its meter as
        // long as what it holds, a multi-measure rest as long as the measures
        // it stands for, each sized as an ordinary measure of its meter.
        const PlayedBeats::Meter meter = PlayedBeats::MeterOf(measure);
        const int beats = meter.beats;
        const int unit = ReducedBeatUnit(meter.unit);
        const int32_t stoodFor = meter.bars;
        int64_t length = 0;
        int64_t barLength = 0;
        for (int32_t bar = 0; bar < stoodFor; ++bar) {
            const double perBeat = double(kSmfQuartersPerWhole * _division + remainder) / unit;
            remainder = static_cast<int>(std::trunc((perBeat - std::trunc(perBeat)) * unit));
            const auto one = static_cast<int64_t>(std::trunc(beats * perBeat));
            // One bar's length is kept apart from the total because positions are scaled to a
            // single bar. With 480 ticks per quarter, a rest of four 4/4 bars has a bar length of
            // 1920 and a length of 7680.
            if (bar == 0) barLength = one;
            length += one;
        }
        _measures.push_back(MeasureSpan{measure, start, length, barLength, beats, unit, meter.lengthened});
        start += length;
    }
}

// Scales a position within the measure to ticks, rounded to the nearest: in a 4/4 bar of 1920
// ticks, beat 3 at clock 0 is half the bar and gives 960. Beats count from 1. A position before
// the measure is moved to its start and one past its end to the end, so an element never leaves
// its measure. The span needs at least one beat, as the division is by the beats' clocks.
int64_t ExportMidi::ElementTime(const MeasureSpan& span, const TimeElement* element) const {
    const int64_t position = std::max<int64_t>(
        0, int64_t(element->GetBeat() - 1) * TimeElement::kClocksPerBeat + element->GetClock());
    const int64_t whole = int64_t(span.beats) * TimeElement::kClocksPerBeat;
    const int64_t offset = (span.barLength * position + whole / 2) / whole;
    return span.start + std::min(offset, span.length);
}

// Leaves four bytes for the length, which EndTrack fills in, and sets the time back to 0, since
// each track counts its deltas from the start of the piece. One track must be ended before the
// next begins: there is only one length offset.
void ExportMidi::BeginTrack() {
    AppendText(_bytes, "MTrk");
    _lengthOffset = _bytes.size();
    AppendWord32(_bytes, 0);
    _lastEventTime = 0;
}

void ExportMidi::EndTrack() {
    Put({0x00, kSmfMeta, kSmfMetaEndOfTrack, 0x00});
    // The length leaves out its own four bytes but includes the end-of-track event, so it is
    // patched after that event is written.
    PatchWord32(_bytes, _lengthOffset, static_cast<uint32_t>(_bytes.size() - _lengthOffset - 4));
    ++_trackCount;
}

// Must be followed directly by the bytes of one event. A time earlier than the last one is written
// as a delta of 0 and does not move the clock back: after 480, an event at 470 comes out at 480,
// and one at 960 still gets a delta of 480.
void ExportMidi::WriteDelta(int64_t time) {
    AppendVariableLength(_bytes, time - _lastEventTime);
    _lastEventTime = std::max(time, _lastEventTime);
}

void ExportMidi::BeginFile() {
    _bytes.clear();
    _trackCount = 0;
    AppendText(_bytes, "MThd");
    AppendWord32(_bytes, kSmfHeaderLength);
    // Format 1; the track count is written when the tracks are done.
    Put({0x00, kSmfFormat, 0x00, 0x00, static_cast<uint8_t>(_division >> 8),
         static_cast<uint8_t>(_division)});
    // The conductor track reads the spans, so the measures are sized first. The count is patched
    // already here, which makes the bytes a complete file of one track even before the parts are
    // added.
    SizeMeasures();
    WriteConductorTrack();
    PatchTrackCount();
    _ready = true;
}

// Can be repeated: it overwrites the same two bytes with the tracks ended so far.
void ExportMidi::PatchTrackCount() {
    _bytes[kSmfTrackCountOffset] = static_cast<uint8_t>(_trackCount >> 8);
    _bytes[kSmfTrackCountOffset + 1] = static_cast<uint8_t>(_trackCount);
}

void ExportMidi::WriteConductorTrack() {
    BeginTrack();
    bool first = true;
    bool afterLengthened = false;
    for (const MeasureSpan& span : _measures) {
        // A measure lengthened to hold its music says the meter it is played
        // in, and the measure after it says its own again, so that the bars
        // of the file are those of the score.
        if (FindTimeSignature(span.measure) || span.lengthened || afterLengthened) {
            WriteDelta(span.start);
            Put({kSmfMeta, kSmfMetaTimeSignature, 0x04,
                 static_cast<uint8_t>(std::min(span.beats, kSmfLargestNumerator)),
                 static_cast<uint8_t>(BeatUnitLog2(span.unit)), kSmfClocksPerClick,
                 kSmfThirtySecondsPerQuarter});
        }
        afterLengthened = span.lengthened;
        // Gathered before any is written, so that the default tempo can still be put in front of
        // them.
        std::vector<std::pair<int64_t, int32_t>> tempi;
        for (TimeElement* element : Children<MeasureTimeElementRel>(span.measure))
            if (auto* tempo = dynamic_cast<Tempo*>(element))
                tempi.emplace_back(ElementTime(span, tempo),
                                   TempoMicroseconds(tempo->GetTempo(), tempo->GetBeatUnit(),
                                                     tempo->GetDots(), tempo->GetRatioLeft(),
                                                     tempo->GetRatioRight()));
        // Without a tempo at its start the score begins at a quarter per second.
        if (first && (tempi.empty() || tempi.front().first != span.start))
            tempi.insert(tempi.begin(), {span.start, kSmfSecondPerQuarter});
        first = false;
        // Tempi follow the measure's meter event, which lies at the measure's start and so is
        // never later than they are.
        for (const auto& [time, micros] : tempi) {
            WriteDelta(time);
            Put({kSmfMeta, kSmfMetaTempo, 0x03, static_cast<uint8_t>(micros >> 16),
                 static_cast<uint8_t>(micros >> 8), static_cast<uint8_t>(micros)});
        }
    }
    EndTrack();
}

// Gathers the events by staff and voice slot in one pass over the score. The tracks come out in
// the document's staff order and, within a staff, in the order in which the slots first appear.
std::vector<ExportMidi::PartTrack> ExportMidi::CollectTracks() const {
    std::vector<DocStaff*> staves;
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(_document))
        staves.push_back(docStaff);
    // Per staff, its slots in order of first appearance with their events.
    std::map<DocStaff*, std::vector<PartTrack>> byStaff;
    // Makes an entry for each staff of the document, so that a failed lookup below means a staff
    // that is not one of them. The map is ordered by address, which is why the vector is kept for
    // the final order.
    for (DocStaff* docStaff : staves)
        byStaff[docStaff];
    for (const MeasureSpan& span : _measures)
        for (TimeElement* element : Children<MeasureTimeElementRel>(span.measure)) {
            auto* mark = dynamic_cast<MarkUp*>(element);
            if (!mark) continue;
            const bool onMark = dynamic_cast<TimeOn*>(mark) != nullptr;
            const int64_t time = ElementTime(span, mark);
            for (SoundEvent* event : Children<MarkUpSoundEventRel>(mark)) {
                auto* on = dynamic_cast<NoteOn*>(event);
                // Note starts are taken only from TimeOn marks, and other sound events only from
                // the other marks; a mismatched pair is skipped.
                if (onMark != (on != nullptr)) continue;
                auto staff = byStaff.find(event->GetDocStaff());
                const int slot = SlotNumberOf(event);
                if (staff == byStaff.end() || slot == 0) continue;
                std::vector<PartTrack>& tracks = staff->second;
                auto track = std::find_if(tracks.begin(), tracks.end(),
                                          [slot](const PartTrack& t) { return t.slot == slot; });
                if (track == tracks.end())
                    track = tracks.insert(tracks.end(), PartTrack{staff->first, slot, {}});
                track->events.push_back(
                    TrackEvent{time, event->GetPitch(), on ? on->GetVelocity() : int16_t(0), on != nullptr});
            }
        }
    std::vector<PartTrack> ordered;
    for (DocStaff* docStaff : staves) {
        std::vector<PartTrack>& tracks = byStaff[docStaff];
        // A staff without events still gets a track, for slot 1, so no staff is missing from the
        // file.
        if (tracks.empty()) tracks.push_back(PartTrack{docStaff, kSmfFirstVoiceSlot, {}});
        for (PartTrack& track : tracks)
            ordered.push_back(std::move(track));
    }
    return ordered;
}

// The name belongs to the staff group, so tracks of the same group carry the same one. It is
// written with a delta of 0 and thus has to come before the timed events. Without a group or a
// name nothing is written.
void ExportMidi::WriteTrackName(DocStaff* docStaff) {
    AllStaff* group = StaffGroupOf(docStaff);
    if (!group || group->GetName().empty()) return;
    const std::string_view name = group->GetName();
    Put({0x00, kSmfMeta, kSmfMetaTrackName});
    AppendVariableLength(_bytes, int64_t(name.size()));
    _bytes.insert(_bytes.end(), name.begin(), name.end());
}

// Writes the track's program, volume and name at time 0, then its notes. Channels and programs
// count from 1 in the staff and from 0 in the file, so channel 10 is sent as 9. With a channel
// outside 1..16 the track is still written, but holds no channel events; the status value is then
// not used.
void ExportMidi::WritePartTrack(const PartTrack& track) {
    DocStaff* docStaff = track.docStaff;
    const int channel = docStaff->GetChannel(track.slot);
    const bool channelOk = channel >= kSmfFirstChannel && channel <= kSmfLastChannel;
    const auto status = static_cast<uint8_t>(channel - 1);
    const int program = docStaff->GetProgram(track.slot);
    const int volume = std::clamp<int>(docStaff->GetVolume(track.slot), 0, kSmfLargestData);
    const int transposition = docStaff->GetTransposition(track.slot);

    BeginTrack();
    if (channelOk && program >= 1 && program <= kSmfLastProgram)
        Put({0x00, static_cast<uint8_t>(kSmfProgramChange | status), static_cast<uint8_t>(program - 1)});
    if (channelOk)
        Put({0x00, static_cast<uint8_t>(kSmfControlChange | status), kSmfVolumeController,
             static_cast<uint8_t>(volume)});
    WriteTrackName(docStaff);
    // How many notes of each key sound: a note-off ends a sounding note only,
    // so that the end of a note left out never cuts another.
    std::map<int32_t, int> sounding;
    for (const TrackEvent& event : track.events) {
        // The range is checked after transposing, and alike for starts and ends, so a note that
        // falls outside 0..127 is dropped whole.
        const int32_t key = event.key + transposition;
        if (!channelOk || key < 0 || key > kSmfLargestData) continue;
        if (event.on) {
            ++sounding[key];
        } else {
            auto held = sounding.find(key);
            // Of two overlapping notes on one key both ends are written; a third end finds the
            // count at 0 and is left out.
            if (held == sounding.end() || held->second == 0) continue;
            --held->second;
        }
        // The staff's volume scales the velocity: 100 at volume 64 gives 50. A start is kept at 1
        // or more because a note-on with velocity 0 means a note-off, which is just how the ends
        // are written here.
        const int velocity =
            event.on ? std::clamp<int>(event.velocity * volume / kSmfLargestData, 1, kSmfLargestData) : 0;
        WriteDelta(event.time);
        Put({static_cast<uint8_t>(kSmfNoteOn | status), static_cast<uint8_t>(key),
             static_cast<uint8_t>(velocity)});
    }
    EndTrack();
}

// Does nothing before BeginFile or on a second call, which would otherwise append the same tracks
// again.
void ExportMidi::WritePartTracks() {
    if (!_ready || _partsWritten) return;
    _partsWritten = true;
    for (const PartTrack& track : CollectTracks())
        WritePartTrack(track);
    PatchTrackCount();
}

// Writes the bytes as they stand and changes nothing in the exporter, so the parts have to be
// added beforehand. False is returned when BeginFile has not run; otherwise the result is that of
// the file's own Commit.
bool ExportMidi::Commit(const std::string& path) const {
    if (!_ready) return false;
    File file(path.c_str(), File::kWrite);
    file.WriteBytes(_bytes.data(), _bytes.size());
    return file.Commit();
}
