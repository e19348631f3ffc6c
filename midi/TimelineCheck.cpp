/*
 * Works out from durations, ties and grace runs when each note should sound, and compares that
 * with the stored events. For each measure Faults checks the marks, then for each voice builds a
 * map from note to expected sound, follows the keys through time and compares note by note.
 * Positions inside a voice are summed in thousandths, grace time is reckoned in wholes, and both
 * become beat and clock through the measure's reduced beat unit. Faults and Dump only read;
 * Rebuild makes the events anew.
 */
#include "midi/TimelineCheck.h"

#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/VoiceDuration.h"
#include "midi/MIDIGrace.h"
#include "midi/MIDIUtility.h"
#include "model/notes/Chords.h"
#include "model/notes/GraceChord.h"
#include "model/notes/MarkUp.h"
#include "model/notes/Note.h"
#include "model/notes/NoteOff.h"
#include "model/notes/NoteOn.h"
#include "model/notes/SoundEvent.h"
#include "model/notes/TimeOff.h"
#include "model/notes/TimeOn.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/GenericNoteSoundEventRel.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/DocStaff.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace {

// Turns thousandths into the wholes that TimeAtWholes takes: a position of 250 becomes 0.25.
constexpr double kCheckThousandths = 1000.0;

// What one note should carry: a NoteOn and a NoteOff, each at a time or absent.
struct ExpectedSound {
    // The defaults mean silence: a note that ExpectVoice leaves out of the map is expected to have
    // no events.
    bool hasOn = false;
    bool hasOff = false;
    SoundTime on{0, 0};
    SoundTime off{0, 0};
};

std::vector<Measure*> DocumentMeasuresInTimelineCheck(Document* document) {
    std::vector<Measure*> measures;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                measures.push_back(measure);
    return measures;
}

std::vector<Voice*> MeasureVoices(Measure* measure) {
    std::vector<Voice*> voices;
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
        for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
            voices.push_back(voice);
    return voices;
}

std::string TimeText(SoundTime time) {
    std::ostringstream text;
    text << "(" << time.beat << ", " << time.clock << ")";
    return text.str();
}

// The times of the voice's notes worked out from the notation alone.
void ExpectVoice(Voice* voice, std::map<GenericNote*, ExpectedSound>& expected) {
    Measure* measure = MeasureOfVoice(voice);
    // The map stays empty here, so any event on the voice's notes will count as a fault.
    if (!measure) return;
    const int16_t unit = ReducedBeatUnit(measure);
    const std::vector<VoiceSymbol*> symbols = CollectChildren<VoiceVoiceSymbolRel>(voice);
    std::vector<double> starts;
    double position = 0.0;
    for (VoiceSymbol* symbol : symbols) {
        // Keeps starts parallel to symbols. Grace chords get a position but do not advance it:
        // lengths 250, grace, 250 give starts 0, 250, 250.
        starts.push_back(position);
        if (!dynamic_cast<GraceChord*>(symbol)) position += SymbolThousandths(symbol);
    }
    for (size_t i = 0; i < symbols.size(); ++i) {
        auto* chord = dynamic_cast<Chords*>(symbols[i]);
        if (!chord) continue;
        // A grace chord is a Chords too, so it must be sorted out before the ordinary case below.
        if (auto* grace = dynamic_cast<GraceChord*>(chord)) {
            const std::vector<GraceChord*> run = CollectGraceRun(symbols[i]);
            // The run is handled as a whole at its first chord; its other members would otherwise
            // be worked out again.
            if (run.empty() || run.front() != grace) continue;
            const double taken = RunTakenTime(run);
            const double total = SumGraceDurations(run);
            // A run that takes no time makes no sound, so its notes stay out of the map. The test
            // also keeps total from dividing by zero below.
            if (taken <= 0.0 || total <= 0.0) continue;
            const bool fromPrevious = grace->GetTiming() != 0;
            VoiceSymbol* lender = fromPrevious ? RunPreviousSymbol(run) : RunNextSymbol(run);
            const double lenderStart = SymbolStartThousandths(lender) / kCheckThousandths;
            // Time from the previous symbol is cut from its end, time from the next from its
            // start. With a lender starting at 0.25, 0.25 long, and 0.05 taken, the run begins at
            // 0.45 in the first case and at 0.25 in the second.
            double at = fromPrevious ? lenderStart + SymbolThousandths(lender) / kCheckThousandths - taken
                                     : lenderStart;
            for (GraceChord* member : run) {
                // Each member gets its part of the taken time in proportion to its written length:
                // for a length of 125, a total of 0.25 and 0.1 taken, the share is 0.125 * 0.1 /
                // 0.25 = 0.05.
                const double share =
                    SymbolThousandths(AsVoiceSymbol(member)) / kCheckThousandths * taken / total;
                const SoundTime on = TimeAtWholes(at, unit);
                const SoundTime off = TimeAtWholes(at + share, unit);
                // Advanced before the skip below, so that a member without sound still uses up its
                // share and the next one starts at the right place.
                at += share;
                // A share too short to reach another clock, or a start before beat 1, leaves the
                // member without events.
                if (on == off || on.beat < 1) continue;
                for (GenericNote* note : Children<ChordNoteRel>(member))
                    expected[note] = ExpectedSound{true, true, on, off};
            }
            continue;
        }
        const double duration = SymbolThousandths(symbols[i]);
        SoundTime on = TimeAtPosition(starts[i], unit);
        // Reckoned from the written start, before a grace run may delay on, so a delayed chord
        // still ends where it is written to end.
        SoundTime off = AddSoundTime(on, DurationOffset(duration, unit));
        // A grace run just before that borrows from its next note delays the
        // chord's start; one just after that borrows from its previous note
        // cuts its end.
        if (i > 0)
            if (auto* before = dynamic_cast<GraceChord*>(symbols[i - 1]))
                if (before->GetTiming() == 0) {
                    // The symbol before the chord is the run's last member, yet the time wanted is
                    // that of the whole run, hence the collecting.
                    const double taken = RunTakenTime(CollectGraceRun(symbols[i - 1]));
                    if (taken > 0.0) on = TimeAtWholes(starts[i] / kCheckThousandths + taken, unit);
                }
        if (i + 1 < symbols.size())
            if (auto* after = dynamic_cast<GraceChord*>(symbols[i + 1]))
                if (after->GetTiming() != 0) {
                    // The chord's written end less the run's time: a start of 0, a length of 250
                    // and 0.05 taken put the note-off at 0.2.
                    const double taken = RunTakenTime(CollectGraceRun(symbols[i + 1]));
                    if (taken > 0.0)
                        off = TimeAtWholes((starts[i] + duration) / kCheckThousandths - taken, unit);
                }
        // A tie takes away one end of the sound. Of three notes tied in a row, the first expects a
        // note-on, the middle one nothing and the last a note-off.
        for (GenericNote* note : Children<ChordNoteRel>(chord))
            expected[note] = ExpectedSound{!IsTiedFromPrevious(note), !IsTiedToNext(note), on, off};
    }
}

// Adds a line for each thing that is wrong, so one misplaced event can give several. Both the
// single events and their number are compared, since a missing event shows only in the count.
void CheckNote(GenericNote* note, const ExpectedSound& expected, Measure* measure, const std::string& where,
               std::vector<std::string>& faults) {
    int ons = 0;
    int offs = 0;
    auto* plain = dynamic_cast<Note*>(note);
    // A note that is not a plain Note is expected to carry key 0.
    const int32_t pitch = plain ? SoundingPitch(nullptr, plain) : 0;
    for (SoundEvent* event : Children<GenericNoteSoundEventRel>(note)) {
        MarkUp* mark = MarkUpSoundEventRel::GetMarkUp(event);
        const bool isOn = dynamic_cast<NoteOn*>(event) != nullptr;
        (isOn ? ons : offs)++;
        // The event has been counted already, but without a mark it has no time or measure to
        // compare.
        if (!mark) {
            faults.push_back(where + ": an event hangs on no mark");
            continue;
        }
        if (isOn ? !dynamic_cast<TimeOn*>(mark) : !dynamic_cast<TimeOff*>(mark))
            faults.push_back(where + ": an event hangs on a mark of the other kind");
        if (MeasureTimeElementRel::GetMeasure(mark) != measure)
            faults.push_back(where + ": an event hangs in another measure");
        const SoundTime at{mark->GetBeat(), mark->GetClock()};
        // An event that should not exist is compared as well. On a note expected to be silent the
        // wanted time is (0, 0), so a stray event usually gives a time fault besides the one for
        // the count.
        const SoundTime want = isOn ? expected.on : expected.off;
        if (!(at == want))
            faults.push_back(where + (isOn ? ": note-on at " : ": note-off at ") + TimeText(at) +
                             ", expected " + TimeText(want));
        if (event->GetPitch() != pitch)
            faults.push_back(where + ": key " + std::to_string(event->GetPitch()) + ", expected " +
                             std::to_string(pitch));
    }
    if (ons != (expected.hasOn ? 1 : 0))
        faults.push_back(where + ": " + std::to_string(ons) + " note-ons, expected " +
                         (expected.hasOn ? "1" : "0"));
    if (offs != (expected.hasOff ? 1 : 0))
        faults.push_back(where + ": " + std::to_string(offs) + " note-offs, expected " +
                         (expected.hasOff ? "1" : "0"));
}

// One sound event of a voice as the walk over its keys reads it.
struct KeyEventInTimelineCheck {
    SoundTime at;
    bool on;
    int32_t key;
    // Tells a unison within one chord, which is allowed, from a second strike by another chord.
    Chords* chord;
};

bool BeforeInTimelineCheck(const KeyEventInTimelineCheck& a, const KeyEventInTimelineCheck& b) {
    if (a.at.beat != b.at.beat) return a.at.beat < b.at.beat;
    // Letting the note-offs go first makes a plain repetition valid: key 60 released at (2, 0) and
    // struck at (2, 0) is read as release, then strike.
    if (a.at.clock != b.at.clock) return a.at.clock < b.at.clock;
    // At one instant the note-offs come first, as the marks stand.
    return !a.on && b.on;
}

// Every key struck in the voice is released before it is struck again: a
// note-on of a key that a note of another chord still sounds (no note-off of
// that key between them) strikes it twice, and one of the two note-offs is
// missing. A key still sounding at the measure's end (a tie into the next
// measure) is no fault here.
void CheckKeysInTimelineCheck(Voice* voice, const std::string& where, std::vector<std::string>& faults) {
    std::vector<KeyEventInTimelineCheck> events;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
        auto* chord = dynamic_cast<Chords*>(symbol);
        if (!chord) continue;
        // Events without a mark have no place in time and are left out; CheckNote reports them.
        for (GenericNote* note : Children<ChordNoteRel>(chord))
            for (SoundEvent* event : Children<GenericNoteSoundEventRel>(note))
                if (MarkUp* mark = MarkUpSoundEventRel::GetMarkUp(event))
                    events.push_back({SoundTime{mark->GetBeat(), mark->GetClock()},
                                      dynamic_cast<NoteOn*>(event) != nullptr, event->GetPitch(), chord});
    }
    // Voice order is not enough, because a note's off may lie after the on of a later symbol.
    // Events equal in time and kind keep the order in which they were read.
    std::stable_sort(events.begin(), events.end(), BeforeInTimelineCheck);
    std::map<int32_t, Chords*> sounding;
    for (const KeyEventInTimelineCheck& event : events) {
        auto found = sounding.find(event.key);
        if (!event.on) {
            // A release ends the key whichever chord struck it. One that finds nothing sounding is
            // passed over, as with a note tied over from the measure before.
            if (found != sounding.end()) sounding.erase(found);
            continue;
        }
        if (found != sounding.end() && found->second != event.chord)
            faults.push_back(where + ": key " + std::to_string(event.key) + " struck again at " +
                             TimeText(event.at) + " before its note-off");
        // The latest chord takes the key over even after a fault, so the next strike is judged
        // against it and not against the older one.
        sounding[event.key] = event.chord;
    }
}

// Looks at the marks from the measure's side, and so finds events that belong to no note, which
// the walk over the notes cannot reach.
void CheckMarks(Measure* measure, const std::string& where, std::vector<std::string>& faults) {
    // Keeps the starting value of last from being compared as if it were a mark.
    bool first = true;
    SoundTime last{0, 0};
    bool lastWasOn = false;
    for (TimeElement* element : Children<MeasureTimeElementRel>(measure)) {
        auto* mark = dynamic_cast<MarkUp*>(element);
        if (!mark) continue;
        const SoundTime at{mark->GetBeat(), mark->GetClock()};
        const bool isOn = dynamic_cast<TimeOn*>(mark) != nullptr;
        int events = 0;
        for (SoundEvent* event : Children<MarkUpSoundEventRel>(mark)) {
            ++events;
            if (!GenericNoteSoundEventRel::GetGenericNote(event))
                faults.push_back(where + ": an event of no note at " + TimeText(at));
        }
        if (events == 0) faults.push_back(where + ": an empty mark at " + TimeText(at));
        // Compared even when the mark is empty, so an empty mark that still counts holders gives
        // two faults.
        if (events != mark->GetRefCount())
            faults.push_back(where + ": a mark at " + TimeText(at) + " counts " +
                             std::to_string(mark->GetRefCount()) + " holders for " + std::to_string(events) +
                             " events");
        const bool earlier = at.beat < last.beat || (at.beat == last.beat && at.clock < last.clock);
        // Marks of the same kind may share an instant, and an off may be followed by an on. An on
        // at (2, 0) followed by an off at (2, 0) is a fault.
        if (!first && (earlier || (at == last && lastWasOn && !isOn)))
            faults.push_back(where + ": the mark at " + TimeText(at) + " is out of time order");
        first = false;
        // Follows each mark, faulty or not, so that one misplaced mark does not condemn the rest:
        // (3, 0), (1, 0), (2, 0) gives a single fault, at (1, 0).
        last = at;
        lastWasOn = isOn;
    }
}

} // namespace

std::vector<std::string> TimelineCheck::Faults(Document* document) {
    std::vector<std::string> faults;
    for (Measure* measure : DocumentMeasuresInTimelineCheck(document)) {
        const std::string place = "measure " + std::to_string(measure->GetNumber());
        CheckMarks(measure, place, faults);
        for (Voice* voice : MeasureVoices(measure)) {
            // Filled for the whole voice before any note is checked, because a run's notes are
            // entered together and a chord's times depend on its neighbours.
            std::map<GenericNote*, ExpectedSound> expected;
            ExpectVoice(voice, expected);
            CheckKeysInTimelineCheck(voice, place + " voice " + std::to_string(voice->GetNumber()), faults);
            int index = 0;
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                // Counts from 1 and includes symbols that are not chords, so the number in a fault
                // is the symbol's place in the voice.
                ++index;
                auto* chord = dynamic_cast<Chords*>(symbol);
                if (!chord) continue;
                // Looking up a note that is not in the map inserts the silent default, which is
                // how the notes of a skipped grace run come to be checked for having no events.
                for (GenericNote* note : Children<ChordNoteRel>(chord))
                    CheckNote(note, expected[note], measure,
                              place + " voice " + std::to_string(voice->GetNumber()) + " symbol " +
                                  std::to_string(index),
                              faults);
            }
        }
    }
    return faults;
}

std::vector<std::string> TimelineCheck::Dump(Document* document) {
    std::map<DocStaff*, int> staffNumbers;
    int count = 0;
    // Staves are numbered from 1 in document order, which leaves 0 for an event whose staff is not
    // among them.
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document))
        staffNumbers[docStaff] = ++count;
    std::vector<std::string> lines;
    for (Measure* measure : DocumentMeasuresInTimelineCheck(document))
        for (TimeElement* element : Children<MeasureTimeElementRel>(measure)) {
            auto* mark = dynamic_cast<MarkUp*>(element);
            if (!mark) continue;
            for (SoundEvent* event : Children<MarkUpSoundEventRel>(mark)) {
                auto* on = dynamic_cast<NoteOn*>(event);
                GenericNote* note = GenericNoteSoundEventRel::GetGenericNote(event);
                // An event without a note is still listed, with voice 0, so that a damaged
                // timeline can be dumped too.
                Voice* voice = note ? VoiceOfNote(note) : nullptr;
                std::ostringstream line;
                line << "measure " << measure->GetNumber() << " beat " << mark->GetBeat() << " clock "
                     << mark->GetClock() << (on ? " on" : " off") << " key " << event->GetPitch()
                     << " velocity " << (on ? on->GetVelocity() : 0) << " staff "
                     << staffNumbers[event->GetDocStaff()] << " voice " << (voice ? voice->GetNumber() : 0);
                lines.push_back(line.str());
            }
        }
    return lines;
}

// Goes voice by voice in document order and gathers the measures and voices into vectors first, so
// that the loops do not walk the document's relations while events are being remade.
void TimelineCheck::Rebuild(Document* document) {
    for (Measure* measure : DocumentMeasuresInTimelineCheck(document))
        for (Voice* voice : MeasureVoices(measure))
            UpdateVoiceGraceTiming(nullptr, voice);
}
