/*
 * Gives the grace chords of a voice their sounding time by borrowing it from a neighbouring
 * symbol. UpdateVoiceGraceTiming first clears the grace events and rebuilds those of the other
 * symbols, then times each run of adjacent grace chords. The run's first chord decides whether the
 * time comes off the end of the symbol before or the start of the symbol after, and the grace
 * chords divide it by their written lengths. Percentages are kept in the chords and renewed from
 * the document's preferences when a chord was never timed or when a run is edited.
 */
#include "midi/MIDIGrace.h"

#include "edit/notes/VoiceDuration.h"
#include "midi/MIDIUtility.h"
#include "midi/VoiceLeaving.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/NoteOff.h"
#include "model/notes/NoteOn.h"
#include "model/notes/SoundEvent.h"
#include "model/notes/TimeOff.h"
#include "model/notes/TimeOn.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/GracePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteSoundEventRel.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/DocStaff.h"
#include "platform/AssertFailed.h"

#include <algorithm>

namespace {

constexpr const char* kGraceFile = "MIDIGrace";
// The preference value that makes the previous symbol lend the time; with another value the next
// symbol lends it.
constexpr int16_t kBorrowFromPrevious = 18;
// Also the test for a timed chord: RunWasTimed takes a kept percentage below this as not yet set.
constexpr int16_t kLowestPercent = 1;
constexpr int16_t kHighestPercent = 100;
constexpr double kMIDIGracePercent = 0.01;
constexpr double kWholesPerThousandth = 0.001;
constexpr int kFirstGraceRecord = 1;
constexpr int kLastGraceRecord = 8;

// The symbols of the voice in order, the one leaving it left out.
std::vector<VoiceSymbol*> PresentSymbols(Voice* voice) {
    // Neighbours and runs are looked up in this list, so a leaving chord neither lends time nor
    // separates the symbols around it.
    std::vector<VoiceSymbol*> symbols;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
        if (!IsLeavingVoice(symbol)) symbols.push_back(symbol);
    return symbols;
}

Voice* VoiceOfRun(const std::vector<GraceChord*>& run) {
    // The front chord is read next, so the run must not be empty. The chords of a collected run
    // share one voice, and the first one stands for all.
    Check(!run.empty(), "cv.size()", kGraceFile, __LINE__);
    return VoiceVoiceSymbolRel::par(AsVoiceSymbol(run.front()));
}

Document* DocumentOfVoice(Voice* voice) {
    // A missing link on the way up gives null, for which DocumentGraceTiming falls back to the
    // values of a new document.
    MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    DocStaff* docStaff = measureStaff ? DocMeasureStaffRel::GetDocStaff(measureStaff) : nullptr;
    return docStaff ? DocumentDocStaffRel::GetDocument(docStaff) : nullptr;
}

double Wholes(VoiceSymbol* symbol) {
    // 250 thousandths become 0.25, a quarter note.
    return SymbolThousandths(symbol) * kWholesPerThousandth;
}

double StartWholes(VoiceSymbol* symbol) {
    return SymbolStartThousandths(symbol) * kWholesPerThousandth;
}

void RemoveChordNoteEvents(GraceChord* chord) {
    // For grace chords that leave or are silenced; the retiming variant below is the one that asks
    // for velocities to be kept.
    for (GenericNote* note : Children<ChordNoteRel>(chord))
        DeleteNoteEvents(note);
}

// The chord's events go before its run is timed again: its notes keep the
// velocities that dynamics or the velocity command gave them.
void RemoveChordNoteEventsForRetiming(GraceChord* chord) {
    for (GenericNote* note : Children<ChordNoteRel>(chord))
        DeleteNoteEventsKeepingVelocity(note);
}

// The events of the symbol made again from the notation, velocities kept.
void RebuildSymbolEvents(GraphicPort* port, VoiceSymbol* symbol) {
    Check(symbol != nullptr, "vs", kGraceFile, __LINE__);
    RemoveSymbolEvents(symbol);
    InsertSymbolEvents(port, symbol);
}

// Moves the NoteOff of every note of the chord to the time.
void MoveChordEvents(Chords* chord, Measure* measure, SoundTime time, bool noteOffs) {
    for (GenericNote* note : Children<ChordNoteRel>(chord)) {
        // The flag chooses the end that moves: true shifts the notes' stops, false their starts,
        // and the other end stays in place.
        SoundEvent* event = noteOffs ? static_cast<SoundEvent*>(FindNoteOff(note))
                                     : static_cast<SoundEvent*>(FindNoteOn(note));
        // A note without such an event is passed over; none is created here.
        if (!event) continue;
        MarkUp* mark = MarkUpSoundEventRel::GetMarkUp(event);
        if (mark) {
            // The event leaves its old mark before the measure is asked to release it, so the mark
            // no longer holds this event at that point.
            MarkUpSoundEventRel::Unlink(mark, event);
            MeasureTimeElementRel::Release(measure, mark);
        }
        // Stops hang on TimeOff marks and starts on TimeOn marks, so the kind acquired has to
        // match the event.
        MarkUp* target = noteOffs ? static_cast<MarkUp*>(MeasureTimeElementRel::AcquireTimeOff(
                                        measure, int16_t(time.beat), int16_t(time.clock)))
                                  : static_cast<MarkUp*>(MeasureTimeElementRel::AcquireTimeOn(
                                        measure, int16_t(time.beat), int16_t(time.clock)));
        MarkUpSoundEventRel::Link(target, event);
    }
}

void ShortenPreviousChord(VoiceSymbol* previous, Measure* measure, double taken) {
    // The cast gives null for a missing symbol and for one that is no chord, such as a rest;
    // neither has notes to move.
    auto* chord = dynamic_cast<Chords*>(previous);
    if (taken == 0.0 || !chord) return;
    // A chord starting at 0.25 with length 0.25 that lends 0.0625 stops at 0.4375.
    const double end = StartWholes(previous) + Wholes(previous) - taken;
    MoveChordEvents(chord, measure, TimeAtWholes(end, ReducedBeatUnit(measure)), true);
}

void DelayNextChord(VoiceSymbol* next, Measure* measure, double taken) {
    auto* chord = dynamic_cast<Chords*>(next);
    if (taken == 0.0 || !chord) return;
    // A chord at 0.5 that lends 0.0625 starts at 0.5625. Its stops stay where they were, so it
    // sounds shorter and the music after it does not shift.
    const double start = StartWholes(next) + taken;
    MoveChordEvents(chord, measure, TimeAtWholes(start, ReducedBeatUnit(measure)), false);
}

void PlaceGraceEvents(GraphicPort* port, const std::vector<GraceChord*>& run, double start, double total,
                      double taken) {
    Voice* voice = VoiceOfRun(run);
    MeasureStaff* measureStaff = MeasureStaffVoiceRel::GetMeasureStaff(voice);
    DocStaff* docStaff = measureStaff ? DocMeasureStaffRel::GetDocStaff(measureStaff) : nullptr;
    Measure* measure = MeasureOfVoice(voice);
    // The total is the divisor of the shares below, so zero must not get past this line.
    if (!docStaff || !measure || total <= 0.0) return;
    int number = voice->GetNumber();
    // A voice number outside 1 to 8 uses the first slot.
    if (number < kFirstGraceRecord || number > kLastGraceRecord) number = kFirstGraceRecord;
    DocStaffVoiceSlot* record = docStaff->GetVoiceSlot(number);
    const int16_t unit = ReducedBeatUnit(measure);
    double at = start;
    for (GraceChord* chord : run) {
        // Lengths of 0.125 and 0.0625 make a total of 0.1875; with 0.09375 taken, the shares are
        // 0.0625 and 0.03125, which together use up the borrowed time.
        const double share = Wholes(AsVoiceSymbol(chord)) * taken / total;
        const SoundTime on = TimeAtWholes(at, unit);
        const SoundTime off = TimeAtWholes(at + share, unit);
        // Advanced before the skip below, so a chord that stays silent still uses up its share and
        // the later ones keep their places.
        at += share;
        // A share shorter than a clock would start and stop at one instant:
        // the note would hang, so it stays silent.
        if (off == on || on.beat < 1) continue;
        for (GenericNote* note : Children<ChordNoteRel>(chord)) {
            const int32_t pitch = GetNoteMidiPitch(port, note);
            // Takes back the velocity put aside when RemoveChordNoteEventsForRetiming deleted the
            // old events.
            auto* noteOn = new NoteOn(record, docStaff, pitch, TakeKeptVelocity(note));
            // Each event gets two links: one to its note, through which it is found and deleted,
            // and one to a time mark of the measure, which sets its moment.
            GenericNoteSoundEventRel::Link(note, noteOn);
            MarkUpSoundEventRel::Link(
                MeasureTimeElementRel::AcquireTimeOn(measure, int16_t(on.beat), int16_t(on.clock)), noteOn);
            auto* noteOff = new NoteOff(record, docStaff, pitch);
            GenericNoteSoundEventRel::Link(note, noteOff);
            MarkUpSoundEventRel::Link(
                MeasureTimeElementRel::AcquireTimeOff(measure, int16_t(off.beat), int16_t(off.clock)),
                noteOff);
            UpdateNotePitch(port, note);
        }
    }
}

// Keeps the document's current grace preferences in every chord of the run:
// the run is timed with them from now on.
void KeepDocumentTiming(const std::vector<GraceChord*>& run) {
    // Empty when RemoveGraceFromRun took out the only chord of a run; VoiceOfRun must not be
    // reached then.
    if (run.empty()) return;
    const GraceTiming timing = DocumentGraceTiming(DocumentOfVoice(VoiceOfRun(run)));
    // Timing reads only the first chord, but each one gets the values: another may become first
    // later, and RunWasTimed looks at them all.
    for (GraceChord* chord : run) {
        chord->SetTiming(timing.fromPrevious ? 1 : 0);
        chord->SetMainNotePercent(timing.cutPercent);
        chord->SetGracePercent(timing.gracePercent);
    }
}

// A chord that was never timed (a new or copied one) keeps no percentages yet.
bool RunWasTimed(const std::vector<GraceChord*>& run) {
    // One untimed chord is enough for false, so a new chord put into an old run makes the whole
    // run take the document's preferences.
    return std::all_of(run.begin(), run.end(), [](GraceChord* chord) {
        return chord->GetMainNotePercent() >= kLowestPercent && chord->GetGracePercent() >= kLowestPercent;
    });
}

// Times the run with the values kept in its chords: a run keeps its timing
// when its voice changes around it, until a grace chord joins or leaves it.
void TimeGraceRun(GraphicPort* port, const std::vector<GraceChord*>& run) {
    Voice* voice = VoiceOfRun(run);
    // Must come before RunTakenTime, which reads the kept direction and percentages.
    if (!RunWasTimed(run)) KeepDocumentTiming(run);
    Measure* measure = MeasureOfVoice(voice);
    if (!measure) return;
    const double total = SumGraceDurations(run);
    const double taken = RunTakenTime(run);
    // Without a lender the time taken is 0 and the run gets no events. Past this line a lender
    // exists, which the code below relies on when it reads the neighbour without a null test.
    if (taken <= 0.0) return;
    if (run.front()->GetTiming() != 0) {
        VoiceSymbol* previous = RunPreviousSymbol(run);
        // With a previous symbol from 0 to 0.25 and 0.0625 taken, its notes stop at 0.1875 and the
        // grace chords fill 0.1875 to 0.25. A rest can lend in the same way, with nothing to
        // shorten.
        const double end = StartWholes(previous) + Wholes(previous);
        ShortenPreviousChord(previous, measure, taken);
        PlaceGraceEvents(port, run, end - taken, total, taken);
    } else {
        VoiceSymbol* next = RunNextSymbol(run);
        // The run begins at the written start of the next symbol, whose notes then wait until the
        // run is over.
        const double start = StartWholes(next);
        DelayNextChord(next, measure, taken);
        PlaceGraceEvents(port, run, start, total, taken);
    }
}

} // namespace

GraceTiming DocumentGraceTiming(Document* document) {
    auto* record = document ? static_cast<GracePref*>(
                                  DocumentPreferencesRel::FindPreferences(document, GracePref::Record.Name()))
                            : nullptr;
    // Used when there is no document or it holds no such record.
    const GracePrefValues fresh = GracePref::NewDocumentValues();
    const int32_t grace = record ? record->GetGraceDurationPercent() : fresh.graceDurationPercent;
    const int32_t cut = record ? record->GetCutNoteDurationPercent() : fresh.cutNoteDurationPercent;
    const int16_t from = record ? record->GetBorrowFrom() : fresh.borrowFrom;
    // Clamped in 32 bits before narrowing: a stored 70000 becomes 100, while a plain cast to 16
    // bits would give 4464.
    return GraceTiming{static_cast<int16_t>(std::clamp<int32_t>(grace, kLowestPercent, kHighestPercent)),
                       static_cast<int16_t>(std::clamp<int32_t>(cut, kLowestPercent, kHighestPercent)),
                       from == kBorrowFromPrevious};
}

std::vector<GraceChord*> CollectGraceRun(VoiceSymbol* symbol) {
    std::vector<GraceChord*> run;
    Voice* voice = symbol ? VoiceVoiceSymbolRel::par(symbol) : nullptr;
    if (!voice) return run;
    const std::vector<VoiceSymbol*> symbols = PresentSymbols(voice);
    auto at = std::find(symbols.begin(), symbols.end(), symbol);
    // A symbol that is leaving its voice is not in the list, so it gives an empty run just as a
    // symbol that is no grace chord does.
    if (at == symbols.end() || !dynamic_cast<GraceChord*>(*at)) return run;
    // Going back to the first chord makes the result the same whichever chord of the run was
    // passed. As the run extends as far as it can both ways, its neighbours are not grace chords.
    while (at != symbols.begin() && dynamic_cast<GraceChord*>(*(at - 1)))
        --at;
    for (; at != symbols.end(); ++at) {
        auto* chord = dynamic_cast<GraceChord*>(*at);
        if (!chord) break;
        run.push_back(chord);
    }
    return run;
}

double SumGraceDurations(const std::vector<GraceChord*>& run) {
    double total = 0.0;
    for (GraceChord* chord : run) {
        Check(chord != nullptr, "graceChord", kGraceFile, __LINE__);
        total += Wholes(AsVoiceSymbol(chord));
    }
    return total;
}

VoiceSymbol* RunPreviousSymbol(const std::vector<GraceChord*>& run) {
    const std::vector<VoiceSymbol*> symbols = PresentSymbols(VoiceOfRun(run));
    auto at = std::find(symbols.begin(), symbols.end(), AsVoiceSymbol(run.front()));
    // The search ends at the voice's own first symbol, so a run that opens the voice has no lender
    // before it.
    return at == symbols.end() || at == symbols.begin() ? nullptr : *(at - 1);
}

VoiceSymbol* RunNextSymbol(const std::vector<GraceChord*>& run) {
    const std::vector<VoiceSymbol*> symbols = PresentSymbols(VoiceOfRun(run));
    auto at = std::find(symbols.begin(), symbols.end(), AsVoiceSymbol(run.back()));
    return at == symbols.end() || at + 1 == symbols.end() ? nullptr : *(at + 1);
}

double RunTakenTime(const std::vector<GraceChord*>& run) {
    GraceChord* first = run.front();
    // The first chord's direction and percentages hold for the whole run.
    const bool fromPrevious = first->GetTiming() != 0;
    VoiceSymbol* lender = fromPrevious ? RunPreviousSymbol(run) : RunNextSymbol(run);
    const double lent = lender ? Wholes(lender) : 0.0;
    // The most the lender may give; without a lender this is 0, and so is the result. Kept
    // percentages are clamped here again, so one below 1 counts as 1.
    const double cut = lent *
                       std::clamp<int16_t>(first->GetMainNotePercent(), kLowestPercent, kHighestPercent) *
                       kMIDIGracePercent;
    const double grace = SumGraceDurations(run) *
                         std::clamp<int16_t>(first->GetGracePercent(), kLowestPercent, kHighestPercent) *
                         kMIDIGracePercent;
    // The smaller limit wins. A lender of 0.25 at 50 percent offers 0.125; grace chords of 0.125
    // in total at 50 percent ask for 0.0625, so 0.0625 is taken.
    return std::min(cut, grace);
}

void UpdateGraceGroupTiming(GraphicPort* port, GenericNote* graceNote) {
    auto* note = dynamic_cast<Note*>(graceNote);
    Check(note && note->IsGrace(), "dynamic_cast<Grace*>((GenericNote*)noteCrd)", kGraceFile, __LINE__);
    // Only the run of this note takes the current preferences; other timed runs of the voice keep
    // their values.
    KeepDocumentTiming(CollectGraceRun(AsVoiceSymbol(ChordNoteRel::GetChord(graceNote))));
    UpdateVoiceGraceTiming(port, VoiceOfNote(graceNote));
}

void RemoveGraceFromRun(GraphicPort* port, GenericNote* graceNote) {
    auto* note = dynamic_cast<Note*>(graceNote);
    Check(note && note->IsGrace(), "dynamic_cast<Grace*>((GenericNote*)noteCrd)", kGraceFile, __LINE__);
    Chords* chord = ChordNoteRel::GetChord(graceNote);
    Voice* voice = VoiceOfNote(graceNote);
    if (!chord || !voice) return;
    // Collected before the chord is marked as leaving: after that, CollectGraceRun would no longer
    // find it and would return nothing.
    std::vector<GraceChord*> rest = CollectGraceRun(AsVoiceSymbol(chord));
    if (auto* grace = dynamic_cast<GraceChord*>(chord)) {
        // The update below passes over a leaving chord, so its events have to be removed here.
        RemoveChordNoteEvents(grace);
        rest.erase(std::remove(rest.begin(), rest.end(), grace), rest.end());
    }
    // The rest of the run is timed anew, with the document's preferences.
    KeepDocumentTiming(rest);
    // The chord stays linked until its caller unlinks it: the voice is timed as without it.
    VoiceLeaving leaving(AsVoiceSymbol(chord));
    // Runs while `leaving` is in scope; the chords on both sides of the removed one can now form a
    // single run.
    UpdateVoiceGraceTiming(port, voice);
}

void DropGraceRunEvents(GenericNote* graceNote) {
    auto* note = dynamic_cast<Note*>(graceNote);
    Check(note && note->IsGrace(), "dynamic_cast<Grace*>((GenericNote*)noteCrd)", kGraceFile, __LINE__);
    // Touches only the run itself: a neighbour that lent time stays shortened or delayed until the
    // voice is timed again.
    for (GraceChord* chord : CollectGraceRun(AsVoiceSymbol(ChordNoteRel::GetChord(graceNote))))
        RemoveChordNoteEvents(chord);
}

void UpdateVoiceGraceTiming(GraphicPort* port, Voice* voice) {
    Check(voice != nullptr, "vs", kGraceFile, __LINE__);
    // This pass must finish before a run is timed. A run may delay the symbol after it, and
    // rebuilding that symbol later would undo the delay.
    for (VoiceSymbol* symbol : PresentSymbols(voice)) {
        if (auto* grace = dynamic_cast<GraceChord*>(symbol))
            RemoveChordNoteEventsForRetiming(grace);
        else
            RebuildSymbolEvents(port, symbol);
    }
    // Each run once, from its first chord.
    for (VoiceSymbol* symbol : PresentSymbols(voice)) {
        if (!dynamic_cast<GraceChord*>(symbol)) continue;
        const std::vector<GraceChord*> run = CollectGraceRun(symbol);
        if (!run.empty() && AsVoiceSymbol(run.front()) == symbol) TimeGraceRun(port, run);
    }
}

bool VoiceHasGraceChords(Voice* voice) {
    if (!voice) return false;
    // A leaving grace chord does not count, which matches what the timing passes see.
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
        if (dynamic_cast<GraceChord*>(symbol) && !IsLeavingVoice(symbol)) return true;
    return false;
}
