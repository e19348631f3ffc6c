#include "midi/MIDIUtility.h"

#include "edit/notes/DynamicMarkVelocities.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/structure/MeasureNumbering.h"

#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/VoiceDuration.h"
#include "midi/VoiceLeaving.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/GenericNote.h"
#include "model/notes/GraceChord.h"
#include "model/notes/MarkUp.h"
#include "model/notes/Note.h"
#include "model/notes/NoteOff.h"
#include "model/notes/NoteOn.h"
#include "model/notes/Pause.h"
#include "model/notes/SoundEvent.h"
#include "model/notes/Stem.h"
#include "model/notes/TimeOff.h"
#include "model/notes/TimeOn.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/GenericNoteSoundEventRel.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/DocStaff.h"
#include "platform/AssertFailed.h"
#include "platform/KindCast.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr const char* kUtilityFile = "MIDIUtility";
constexpr int32_t kClocks = TimeElement::kClocksPerBeat;
constexpr int16_t kMIDIUtilityQuarterUnit = 4;
constexpr double kMIDIUtilityThousandthsPerWhole = 1000.0;
constexpr double kMIDIUtilityPowerOfTwoTolerance = 0.01;
constexpr int kFirstVoiceRecord = 1;
constexpr int kLastVoiceRecord = 8;
constexpr int16_t kMarkBeatLimit = INT16_MAX;
constexpr int32_t kMiddleCKey = 60;
// Sums of tuplet durations fall short of a whole clock by a rounding error of
// the doubles (six triplet eighths sum to 499.99999999999994 thousandths): a
// time this close below a whole clock counts as that clock, far below the
// 1/32000 beat that a clock is.
constexpr double kClockRoundingTolerance = 1e-6;

// NoteOn velocities kept between the removal and the insertion of one rebuild.
std::map<GenericNote*, int16_t>& KeptVelocities() {
    static std::map<GenericNote*, int16_t> kept;
    return kept;
}
bool gKeepVelocities = false;

Chords* ChordOf(GenericNote* note) {
    return note ? ChordNoteRel::GetChord(note) : nullptr;
}

Voice* VoiceOfSymbol(VoiceSymbol* symbol) {
    return symbol ? VoiceVoiceSymbolRel::par(symbol) : nullptr;
}

DocStaff* DocStaffOfVoice(Voice* voice) {
    MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    return measureStaff ? DocMeasureStaffRel::GetDocStaff(measureStaff) : nullptr;
}

// The playback record of the voice's number on the staff; a number outside
// 1..8 (a damaged file) plays on the first.
DocStaffVoiceSlot* VoiceRecord(DocStaff* docStaff, Voice* voice) {
    int number = voice ? voice->GetNumber() : kFirstVoiceRecord;
    if (number < kFirstVoiceRecord || number > kLastVoiceRecord) number = kFirstVoiceRecord;
    return docStaff->GetVoiceSlot(number);
}

int16_t MarkBeat(int32_t beat) {
    return static_cast<int16_t>(std::clamp<int32_t>(beat, 1, kMarkBeatLimit));
}

SoundTime Normalised(int64_t clocks) {
    return SoundTime{static_cast<int32_t>(clocks / kClocks), static_cast<int32_t>(clocks % kClocks)};
}

// The whole clocks of a time counted in clocks, truncated toward zero once the
// rounding error of the sum that gave it is allowed for.
int64_t WholeClocks(double clocks) {
    return static_cast<int64_t>(
        std::trunc(clocks + (clocks < 0 ? -kClockRoundingTolerance : kClockRoundingTolerance)));
}

int64_t Clocks(SoundTime time) {
    return int64_t(time.beat) * kClocks + time.clock;
}

// Takes the event off its mark and releases the mark.
void UnhangEvent(SoundEvent* event) {
    MarkUp* mark = MarkUpSoundEventRel::GetMarkUp(event);
    if (!mark) return;
    MarkUpSoundEventRel::Unlink(mark, event);
    MeasureTimeElementRel::Release(nullptr, mark);
}

// Hangs the event on the mark of its kind at the time; the note's own
// events, whose kind is known where they are made, need no kind test.
void HangEvent(Measure* measure, NoteOn* on, int32_t beat, int32_t clock) {
    MarkUpSoundEventRel::Link(
        MeasureTimeElementRel::AcquireTimeOn(measure, MarkBeat(beat), static_cast<int16_t>(clock)), on);
}

// Every event but a note-on hangs on a time-off mark.
void HangOnTimeOff(Measure* measure, SoundEvent* event, int32_t beat, int32_t clock) {
    MarkUpSoundEventRel::Link(
        MeasureTimeElementRel::AcquireTimeOff(measure, MarkBeat(beat), static_cast<int16_t>(clock)), event);
}

void HangEvent(Measure* measure, NoteOff* off, int32_t beat, int32_t clock) {
    HangOnTimeOff(measure, off, beat, clock);
}

void HangEvent(Measure* measure, SoundEvent* event, int32_t beat, int32_t clock) {
    if (auto* on = KindCast<NoteOn>(event))
        HangEvent(measure, on, beat, clock);
    else
        HangOnTimeOff(measure, event, beat, clock);
}

void DestroyEvent(GenericNote* note, SoundEvent* event) {
    UnhangEvent(event);
    GenericNoteSoundEventRel::Unlink(note, event);
    delete event;
}

// Where the chord stands in its measure's list of chord symbols (x order);
// -1 without one.
int32_t MeasureOrder(Measure* measure, Chords* chord) {
    ChordSymbol* own = chord ? chord->GetChordSymbol() : nullptr;
    if (!measure || !own) return -1;
    int32_t index = 0;
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure)) {
        if (symbol == AsMeasureSymbol(own)) return index;
        ++index;
    }
    return -1;
}

// Negative when a stands before b in time, positive after, 0 when neither.
int CompareNotePlaces(GenericNote* a, GenericNote* b) {
    Measure* ma = MeasureOfNote(a);
    Measure* mb = MeasureOfNote(b);
    if (!ma || !mb) return 0;
    if (ma != mb) return ma->GetNumber() < mb->GetNumber() ? -1 : (ma->GetNumber() > mb->GetNumber() ? 1 : 0);
    Chords* ca = ChordOf(a);
    Chords* cb = ChordOf(b);
    if (ca == cb) return 0;
    if (VoiceOfNote(a) == VoiceOfNote(b)) {
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(VoiceOfNote(a))) {
            if (symbol == AsVoiceSymbol(ca)) return -1;
            if (symbol == AsVoiceSymbol(cb)) return 1;
        }
        return 0;
    }
    const int32_t oa = MeasureOrder(ma, ca);
    const int32_t ob = MeasureOrder(mb, cb);
    return oa < ob ? -1 : (oa > ob ? 1 : 0);
}

// Whether the note is a grace note: it sounds on its own, timed by its run.
bool IsGraceNoteInMIDIUtility(GenericNote* note) {
    auto* plain = KindCast<Note>(note);
    return plain && plain->IsGrace();
}

// Whether a grace chord that stands between the chords of two notes of one
// voice holds a note on their pitch's degree: a tie between the two cannot
// hold that key through the grace note, which strikes it again. The degree,
// not the key an accidental makes of it, so that a sign on a grace note does
// not take apart or join a tie's sounds. The symbols leaving the voice are
// passed over, as the voice's timing passes over them.
bool GraceOnTiedPitchBetween(GenericNote* a, GenericNote* b) {
    Voice* voice = VoiceOfNote(a);
    Chords* first = ChordOf(a);
    Chords* last = ChordOf(b);
    if (!voice || VoiceOfNote(b) != voice || first == last) return false;
    const int32_t pitch = GetNoteMidiPitch(nullptr, a);
    bool between = false;
    for (VoiceSymbol* symbol : LinkedChildrenOf<VoiceVoiceSymbolRel>(voice)) {
        if (symbol == AsVoiceSymbol(first) || symbol == AsVoiceSymbol(last)) {
            if (between) return false;
            between = true;
            continue;
        }
        auto* grace = between && !IsLeavingVoice(symbol) ? dynamic_cast<GraceChord*>(symbol) : nullptr;
        if (!grace) continue;
        for (GenericNote* note : LinkedChildrenOf<ChordNoteRel>(grace))
            if (GetNoteMidiPitch(nullptr, note) == pitch) return true;
    }
    return false;
}

// The partner note of every tie end of the note whose pitch is the note's. A
// grace note has both its events always, so a tie to or from one joins no
// sounds: neither it nor its partner counts as tied for the sound. Nor does
// a tie across a grace note on the tied pitch: each of its two notes is
// struck and released on its own.
std::vector<GenericNote*> SamePitchTiePartners(GenericNote* note) {
    std::vector<GenericNote*> partners;
    if (IsGraceNoteInMIDIUtility(note)) return partners;
    for (NoteAttribute* attribute : LinkedChildrenOf<GenericNoteAttributeRel>(note)) {
        auto* mark = dynamic_cast<MarkValue*>(attribute);
        TieValue* tie = mark ? TieValueMarkValueRel::GetTieValue(mark) : nullptr;
        if (!tie) continue;
        MarkValue* other = nullptr;
        for (MarkValue* end : LinkedChildrenOf<TieValueMarkValueRel>(tie))
            if (end != mark) {
                other = end;
                break;
            }
        GenericNote* partner = other ? GenericNoteAttributeRel::GetGenericNote(other) : nullptr;
        if (!partner || partner == note || IsGraceNoteInMIDIUtility(partner)) continue;
        if (GetNoteMidiPitch(nullptr, partner) != GetNoteMidiPitch(nullptr, note)) continue;
        if (GraceOnTiedPitchBetween(note, partner)) continue;
        partners.push_back(partner);
    }
    return partners;
}

// Whether a note of the chord has a sound event, read from the links without
// cursors: the walk below asks it of every chord after the one it starts at.
bool ChordHasSoundEvents(Chords* chord) {
    for (GenericNote* note : LinkedChildrenOf<ChordNoteRel>(chord))
        if (GenericNoteSoundEventRel::Owner::PartOf(note)->Last()) return true;
    return false;
}

// Whether a chord after `symbol` in the voice (one not leaving it) has a sound
// event. The walk starts at the symbol and follows the voice's ring to its
// last symbol: the symbols before it are not read.
bool HasLaterChordEvents(Voice* voice, VoiceSymbol* symbol) {
    using Symbols = VoiceVoiceSymbolRel;
    if (!voice || !symbol || Symbols::par(symbol) != voice) return false;
    const auto* last = Symbols::Owner::PartOf(voice)->Last();
    for (auto* link = Symbols::Member::PartOf(symbol); link != last;) {
        link = link->Next();
        VoiceSymbol* next = Symbols::Member::ObjectOf(link);
        auto* chord = KindCast<Chords>(next);
        if (chord && !IsLeavingVoice(next) && ChordHasSoundEvents(chord)) return true;
    }
    return false;
}

// Moves every event of the chords after `symbol` in the voice by the time that
// `thousandths` make at their place: later when the symbol enters, earlier
// when it leaves. Each chord moves by the difference between the times of its
// two places, so that repeated moves never drift from the written times.
void MoveLaterChords(Voice* voice, VoiceSymbol* symbol, Measure* measure, double thousandths, bool later) {
    // Chords written in the voice's order (an import) have no events after
    // the symbol yet: nothing moves, and their times need not be summed.
    if (!HasLaterChordEvents(voice, symbol)) return;
    const int16_t unit = ReducedBeatUnit(measure);
    bool after = false;
    double position = 0.0;
    for (VoiceSymbol* next : Children<VoiceVoiceSymbolRel>(voice)) {
        if (next == symbol) {
            after = true;
            position += thousandths;
            continue;
        }
        if (IsLeavingVoice(next)) continue;
        auto* chord = KindCast<Chords>(next);
        if (after && chord) {
            // Where it started before: the symbol was not yet in the voice, or still was.
            PlaybackUpkeep::NoteMovedChord(chord, (later ? position - thousandths : position) /
                                                      kMIDIUtilityThousandthsPerWhole);
            const int64_t delta =
                Clocks(TimeAtPosition(position, unit)) - Clocks(TimeAtPosition(position - thousandths, unit));
            const SoundTime offset = Normalised(delta);
            for (GenericNote* note : Children<ChordNoteRel>(chord))
                for (SoundEvent* event : CollectChildren<GenericNoteSoundEventRel>(note)) {
                    if (later)
                        ShiftSoundEventLater(measure, event, offset.beat, offset.clock);
                    else
                        ShiftSoundEventEarlier(measure, event, offset.beat, offset.clock);
                }
        }
        // A plain chord is no grace chord, known without a cast.
        const bool grace = KindCastUnless<GraceChord, Chords>(chord) != nullptr;
        if (!grace) position += SymbolThousandths(next);
    }
}

// Where and when the notes of a chord sound: the same for each of its notes.
struct ChordSoundPlace {
    VoiceSymbol* symbol = nullptr;
    Voice* voice = nullptr;
    Measure* measure = nullptr;
    DocStaff* docStaff = nullptr;
    double duration = 0.0;
    SoundTime start{};
    SoundTime end{};
};

// The place of the chord of the note, its start in its voice given or summed;
// false when the chord is in no measure or staff.
bool PlaceOfChordSound(GenericNote* note, ChordSoundPlace& place, const double* startThousandths = nullptr) {
    place.symbol = AsVoiceSymbol(ChordOf(note));
    place.voice = VoiceOfSymbol(place.symbol);
    place.measure = place.voice ? MeasureOfVoice(place.voice) : nullptr;
    place.docStaff = DocStaffOfVoice(place.voice);
    if (!place.measure || !place.docStaff) return false;
    const int16_t unit = ReducedBeatUnit(place.measure);
    place.duration = SymbolThousandths(place.symbol);
    place.start =
        TimeAtPosition(startThousandths ? *startThousandths : SymbolStartThousandths(place.symbol), unit);
    place.end = AddSoundTime(place.start, DurationOffset(place.duration, unit));
    return true;
}

// Makes the note's events at the place of its chord, found first when none is
// given; gives the pitch they sound at, or -1 when the chord has no place.
int32_t MakeNoteEvents(GraphicPort* port, GenericNote* note, bool moveLater, bool tieTests,
                       const ChordSoundPlace* chordPlace = nullptr) {
    ChordSoundPlace found;
    if (!chordPlace) {
        if (!PlaceOfChordSound(note, found)) return -1;
        chordPlace = &found;
    }
    VoiceSymbol* symbol = chordPlace->symbol;
    Voice* voice = chordPlace->voice;
    Measure* measure = chordPlace->measure;
    DocStaff* docStaff = chordPlace->docStaff;
    const double duration = chordPlace->duration;
    const SoundTime start = chordPlace->start;
    const SoundTime end = chordPlace->end;
    // Tied from an earlier note and to a later one, as IsTiedFromPrevious and
    // IsTiedToNext tell, from one look at the note's ties.
    bool tiedFrom = false;
    bool tiedTo = false;
    if (tieTests)
        for (GenericNote* partner : SamePitchTiePartners(note)) {
            const int order = CompareNotePlaces(partner, note);
            tiedFrom = tiedFrom || order < 0;
            tiedTo = tiedTo || order > 0;
        }
    if (moveLater) MoveLaterChords(voice, symbol, measure, duration, true);
    const int32_t pitch = GetNoteMidiPitch(port, note);
    DocStaffVoiceSlot* record = VoiceRecord(docStaff, voice);
    if (!tiedFrom) {
        auto* on = new NoteOn(record, docStaff, pitch, TakeKeptVelocity(note));
        GenericNoteSoundEventRel::Link(note, on);
        HangEvent(measure, on, start.beat, start.clock);
    }
    if (!tiedTo) {
        auto* off = new NoteOff(record, docStaff, pitch);
        GenericNoteSoundEventRel::Link(note, off);
        HangEvent(measure, off, end.beat, end.clock);
    }
    return pitch;
}

void RequireOrdinaryNote(GenericNote* note, const char* expression, int line) {
    auto* plain = KindCast<Note>(note);
    Check(plain && !plain->IsGrace(), expression, kUtilityFile, line);
}

} // namespace

// InsertChordEvents with the chord's start in its voice given, or summed when null.
void InsertChordEventsAt(GraphicPort* port, Chords* chord, const double* startThousandths);

int16_t ReducedBeatUnit(Measure* measure) {
    return ReducedBeatUnit(measure ? measure->GetBeatUnit() : kMIDIUtilityQuarterUnit);
}

int16_t ReducedBeatUnit(int32_t unit) {
    if (unit < 1) return kMIDIUtilityQuarterUnit;
    const double exponent = std::log(double(unit)) / std::log(2.0);
    if (exponent - std::trunc(exponent) >= kMIDIUtilityPowerOfTwoTolerance)
        return static_cast<int16_t>(std::trunc(std::pow(2.0, std::trunc(exponent))));
    return static_cast<int16_t>(unit);
}

SoundTime DurationOffset(double thousandths, int16_t unit) {
    return Normalised(WholeClocks(unit * thousandths * (kClocks / kMIDIUtilityThousandthsPerWhole)));
}

SoundTime TimeAtPosition(double thousandths, int16_t unit) {
    const SoundTime offset = DurationOffset(thousandths, unit);
    return SoundTime{offset.beat + 1, offset.clock};
}

SoundTime AddSoundTime(SoundTime start, SoundTime offset) {
    const int32_t clocks = start.clock + offset.clock;
    return SoundTime{start.beat + offset.beat + clocks / kClocks, clocks % kClocks};
}

SoundTime TimeAtWholes(double wholes, int16_t unit) {
    const double x = wholes * unit;
    return SoundTime{static_cast<int32_t>(std::trunc(x + 1.0)),
                     static_cast<int32_t>(std::trunc((x - std::trunc(x)) * kClocks))};
}

double SymbolThousandths(VoiceSymbol* symbol) {
    return symbol ? SymbolDuration(symbol) * kMIDIUtilityThousandthsPerWhole : 0.0;
}

double SymbolStartThousandths(VoiceSymbol* symbol) {
    Voice* voice = VoiceOfSymbol(symbol);
    double sum = 0.0;
    if (!voice) return sum;
    for (VoiceSymbol* earlier : Children<VoiceVoiceSymbolRel>(voice)) {
        if (earlier == symbol) break;
        if (IsLeavingVoice(earlier) || KindCastUnless<GraceChord, Chords, Pause>(earlier)) continue;
        sum += SymbolThousandths(earlier);
    }
    return sum;
}

double SymbolThousandthsInVoice(VoiceSymbol* symbol) {
    if (!symbol || IsLeavingVoice(symbol) || KindCastUnless<GraceChord, Chords, Pause>(symbol)) return 0.0;
    return SymbolThousandths(symbol);
}

Voice* VoiceOfNote(GenericNote* note) {
    return VoiceOfSymbol(AsVoiceSymbol(ChordOf(note)));
}

Measure* MeasureOfNote(GenericNote* note) {
    Voice* voice = VoiceOfNote(note);
    return voice ? MeasureOfVoice(voice) : nullptr;
}

void GetSymbolStartTime(GenericNote* note, int32_t& beat, int32_t& clock) {
    VoiceSymbol* symbol = AsVoiceSymbol(ChordOf(note));
    Check(symbol != nullptr, "newVoiceSymbol", kUtilityFile, __LINE__);
    const SoundTime start =
        TimeAtPosition(SymbolStartThousandths(symbol), ReducedBeatUnit(MeasureOfNote(note)));
    beat = start.beat;
    clock = start.clock;
}

GenericNote* TiedPreviousNote(GenericNote* note) {
    for (GenericNote* partner : SamePitchTiePartners(note))
        if (CompareNotePlaces(partner, note) < 0) return partner;
    return nullptr;
}

GenericNote* TiedNextNote(GenericNote* note) {
    for (GenericNote* partner : SamePitchTiePartners(note))
        if (CompareNotePlaces(partner, note) > 0) return partner;
    return nullptr;
}

bool IsTiedFromPrevious(GenericNote* note) {
    return TiedPreviousNote(note) != nullptr;
}

bool IsTiedToNext(GenericNote* note) {
    return TiedNextNote(note) != nullptr;
}

NoteOn* FindNoteOn(GenericNote* note) {
    Check(note != nullptr, "gn", kUtilityFile, __LINE__);
    for (SoundEvent* event : Children<GenericNoteSoundEventRel>(note))
        if (auto* on = dynamic_cast<NoteOn*>(event)) return on;
    return nullptr;
}

NoteOff* FindNoteOff(GenericNote* note) {
    Check(note != nullptr, "gn", kUtilityFile, __LINE__);
    for (SoundEvent* event : Children<GenericNoteSoundEventRel>(note))
        if (auto* off = dynamic_cast<NoteOff*>(event)) return off;
    return nullptr;
}

namespace {
// A symbol's events or time, its chord's start in its voice given, or summed when null.
void InsertSymbolEventsFrom(GraphicPort* port, VoiceSymbol* symbol, const double* startThousandths) {
    if (KindCastUnless<GraceChord, Chords, Pause>(symbol)) return; // grace chords are timed by their runs
    if (auto* chord = KindCast<Chords>(symbol)) {
        InsertChordEventsAt(port, chord, startThousandths);
        for (GenericNote* note : LinkedChildrenOf<ChordNoteRel>(chord))
            UpdateNotePitch(port, note);
    } else if (auto* rest = KindCast<Pause>(symbol)) {
        InsertSymbolTime(rest);
    }
}
} // namespace

void InsertSymbolEvents(GraphicPort* port, VoiceSymbol* symbol) {
    InsertSymbolEventsFrom(port, symbol, nullptr);
}

void InsertSymbolEventsAt(GraphicPort* port, VoiceSymbol* symbol, double startThousandths) {
    InsertSymbolEventsFrom(port, symbol, &startThousandths);
}

void RemoveSymbolEvents(VoiceSymbol* symbol) {
    if (auto* chord = dynamic_cast<Chords*>(symbol)) {
        gKeepVelocities = true;
        RemoveChordEvents(chord);
        gKeepVelocities = false;
    } else if (auto* rest = dynamic_cast<Pause*>(symbol)) {
        RemoveSymbolTime(rest);
    }
}

void InsertChordEvents(GraphicPort* port, Chords* chord) {
    InsertChordEventsAt(port, chord, nullptr);
}

void InsertChordEventsAt(GraphicPort* port, Chords* chord, const double* startThousandths) {
    Check(chord != nullptr, "(Chords*)chordCrd", kUtilityFile, __LINE__);
    // The chord's place and times are found once, for all its notes: the
    // later chords that the first note's events move keep it as it is. A
    // caller that gives the start writes its voice's events in order, so the
    // later chords have none yet and nothing is moved.
    const bool moveLater = startThousandths == nullptr;
    ChordSoundPlace place;
    bool placed = false;
    bool first = true;
    for (GenericNote* note : CollectChildren<ChordNoteRel>(chord)) {
        if (first)
            RequireOrdinaryNote(note, "isNote", __LINE__);
        else
            RequireOrdinaryNote(note, "dynamic_cast<Note*>((GenericNote*)noteCrd)", __LINE__);
        if (first) placed = PlaceOfChordSound(note, place, startThousandths);
        if (placed) MakeNoteEvents(port, note, first && moveLater, true, &place);
        first = false;
    }
}

void RemoveChordEvents(Chords* chord) {
    Check(chord != nullptr, "(Chords*)chordCrd", kUtilityFile, __LINE__);
    const std::vector<GenericNote*> notes = CollectChildren<ChordNoteRel>(chord);
    Check(!notes.empty(), "lastNote", kUtilityFile, __LINE__);
    for (size_t i = 0; i + 1 < notes.size(); ++i)
        DeleteNoteEvents(notes[i]);
    if (dynamic_cast<GraceChord*>(chord))
        DeleteNoteEvents(notes.back()); // a grace chord takes no time of its voice
    else
        RemoveChordTime(notes.back());
}

void InsertNoteEvents(GraphicPort* port, GenericNote* note) {
    RequireOrdinaryNote(note, "isNote", __LINE__);
    MakeNoteEvents(port, note, true, true);
}

void InsertNoteEventsUntied(GraphicPort* port, GenericNote* note) {
    RequireOrdinaryNote(note, "isNote", __LINE__);
    MakeNoteEvents(port, note, true, false);
}

void AddChordNoteEvents(GraphicPort* port, GenericNote* note) {
    RequireOrdinaryNote(note, "dynamic_cast<Note*>((GenericNote*)noteCrd)", __LINE__);
    MakeNoteEvents(port, note, false, true);
}

void AddChordNoteEventsUntied(GraphicPort* port, GenericNote* note) {
    RequireOrdinaryNote(note, "dynamic_cast<Note*>((GenericNote*)noteCrd)", __LINE__);
    MakeNoteEvents(port, note, false, false);
}

void AddVoiceChordEvents(GraphicPort* port, Voice* voice) {
    ChordSoundPlace place;
    place.voice = voice;
    place.measure = voice ? MeasureOfVoice(voice) : nullptr;
    place.docStaff = DocStaffOfVoice(voice);
    const bool placed = place.measure && place.docStaff;
    const int16_t unit = placed ? ReducedBeatUnit(place.measure) : kMIDIUtilityQuarterUnit;
    // Summed in the voice's order, as SymbolStartThousandths sums, so that
    // each chord starts at the very same time.
    double position = 0.0;
    std::vector<int32_t> naturals;
    for (VoiceSymbol* symbol : CollectChildren<VoiceVoiceSymbolRel>(voice)) {
        if (IsLeavingVoice(symbol)) continue;
        const double start = position;
        const double thousandths = SymbolThousandths(symbol);
        if (!dynamic_cast<GraceChord*>(symbol)) position += thousandths;
        auto* chord = dynamic_cast<Chords*>(symbol);
        if (!chord) continue;
        if (placed) {
            place.symbol = symbol;
            place.duration = thousandths;
            place.start = TimeAtPosition(start, unit);
            place.end = AddSoundTime(place.start, DurationOffset(place.duration, unit));
        }
        // Each note's natural pitch, found once for its events and for the
        // sounding pitch written into them when the whole chord has its own.
        const std::vector<GenericNote*> notes = CollectChildren<ChordNoteRel>(chord);
        naturals.clear();
        for (GenericNote* note : notes) {
            RequireOrdinaryNote(note, "dynamic_cast<Note*>((GenericNote*)noteCrd)", __LINE__);
            if (placed) naturals.push_back(MakeNoteEvents(port, note, false, true, &place));
        }
        // Without a place the notes have no events to write a pitch into.
        if (!placed) continue;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const int32_t pitch = SoundingPitchOfNatural(static_cast<Note*>(notes[i]), naturals[i]);
            for (SoundEvent* event : Children<GenericNoteSoundEventRel>(notes[i]))
                event->SetPitch(pitch);
        }
    }
}

void DeleteNoteEvents(GenericNote* note) {
    if (!note) return;
    for (SoundEvent* event : CollectChildren<GenericNoteSoundEventRel>(note)) {
        if (auto* on = dynamic_cast<NoteOn*>(event)) {
            if (gKeepVelocities)
                KeptVelocities()[note] = on->GetVelocity();
            else
                KeptVelocities().erase(note);
        }
        DestroyEvent(note, event);
    }
}

void RemoveChordTime(GenericNote* lastNote) {
    Chords* chord = ChordOf(lastNote);
    Check(chord != nullptr, "chord", kUtilityFile, __LINE__);
    Voice* voice = VoiceOfSymbol(AsVoiceSymbol(chord));
    Check(voice != nullptr, "voice", kUtilityFile, __LINE__);
    DeleteNoteEvents(lastNote);
    Measure* measure = MeasureOfVoice(voice);
    if (!measure) return;
    MoveLaterChords(voice, AsVoiceSymbol(chord), measure, SymbolThousandths(AsVoiceSymbol(chord)), false);
}

void InsertSymbolTime(Pause* rest) {
    Voice* voice = VoiceOfSymbol(AsVoiceSymbol(rest));
    Measure* measure = voice ? MeasureOfVoice(voice) : nullptr;
    if (!measure) return;
    MoveLaterChords(voice, AsVoiceSymbol(rest), measure, SymbolThousandths(AsVoiceSymbol(rest)), true);
}

void RemoveSymbolTime(Pause* rest) {
    Voice* voice = VoiceOfSymbol(AsVoiceSymbol(rest));
    Check(voice != nullptr, "voice", kUtilityFile, __LINE__);
    Measure* measure = MeasureOfVoice(voice);
    Check(measure != nullptr, "measure", kUtilityFile, __LINE__);
    MoveLaterChords(voice, AsVoiceSymbol(rest), measure, SymbolThousandths(AsVoiceSymbol(rest)), false);
}

void ShiftSoundEventLater(Measure* measure, SoundEvent* event, int32_t dBeats, int32_t dClock) {
    MarkUp* mark = MarkUpSoundEventRel::GetMarkUp(event);
    Check(mark != nullptr, "te", kUtilityFile, __LINE__);
    const int32_t clocks = mark->GetClock() + dClock;
    const int32_t beat = mark->GetBeat() + dBeats + clocks / kClocks;
    UnhangEvent(event);
    HangEvent(measure, event, beat, clocks % kClocks);
}

void ShiftSoundEventEarlier(Measure* measure, SoundEvent* event, int32_t dBeats, int32_t dClock) {
    GenericNote* note = GenericNoteSoundEventRel::GetGenericNote(event);
    MarkUp* mark = MarkUpSoundEventRel::GetMarkUp(event);
    Check(mark != nullptr, "te", kUtilityFile, __LINE__);
    int32_t clock = mark->GetClock() - dClock;
    int32_t beat = mark->GetBeat() - dBeats;
    if (clock < 0) {
        clock += kClocks;
        --beat;
    }
    auto* plain = dynamic_cast<Note*>(note);
    Check(plain != nullptr, "0", kUtilityFile, __LINE__);
    UnhangEvent(event);
    if (plain->IsGrace()) {
        // A grace note moved before the start of its measure loses that event.
        if (beat < 1) {
            GenericNoteSoundEventRel::Unlink(note, event);
            delete event;
            return;
        }
    } else if (beat < 1) {
        // A note's event lands on the start of the measure (damaged marks
        // cannot push it further).
        beat = 1;
        clock = 0;
    }
    HangEvent(measure, event, beat, clock);
}

int32_t GetNoteMidiPitch(GraphicPort* port, GenericNote* note) {
    auto* plain = KindCast<Note>(note);
    return plain ? NaturalPitch(port, plain) : kMiddleCKey;
}

void UpdateNotePitch(GraphicPort* port, GenericNote* note) {
    auto* plain = KindCast<Note>(note);
    if (!plain) return;
    const int32_t pitch = SoundingPitch(port, plain);
    // Setting a pitch links and unlinks nothing: the events are read from the links.
    for (SoundEvent* event : LinkedChildrenOf<GenericNoteSoundEventRel>(note))
        event->SetPitch(pitch);
}

bool AreTiedEventsJoined(GenericNote* first, GenericNote* second) {
    return !FindNoteOff(first) && !FindNoteOn(second);
}

void JoinTiedNoteEvents(GraphicPort* port, GenericNote* first, GenericNote* second) {
    if (!first || !second) return;
    // A grace note keeps both its events: a tie to or from it joins no sounds.
    if (IsGraceNoteInMIDIUtility(first) || IsGraceNoteInMIDIUtility(second)) return;
    // A tie between two pitches joins no sounds: each note keeps its own.
    if (GetNoteMidiPitch(port, first) != GetNoteMidiPitch(port, second)) return;
    // Nor one across a grace note on the tied pitch.
    if (GraceOnTiedPitchBetween(first, second)) return;
    // The earlier note keeps its note-on, whichever order the caller gives.
    if (CompareNotePlaces(first, second) > 0) std::swap(first, second);
    if (NoteOff* off = FindNoteOff(first)) {
        Check(dynamic_cast<TimeOff*>(MarkUpSoundEventRel::GetMarkUp(off)) != nullptr, "timeOff", kUtilityFile,
              __LINE__);
        DestroyEvent(first, off);
    }
    if (NoteOn* on = FindNoteOn(second)) {
        Check(dynamic_cast<TimeOn*>(MarkUpSoundEventRel::GetMarkUp(on)) != nullptr, "timeOn", kUtilityFile,
              __LINE__);
        DestroyEvent(second, on);
    }
}

void SplitTiedNoteEvents(GraphicPort* port, GenericNote*& first, GenericNote*& second) {
    Chords* ch1 = ChordOf(first);
    Chords* ch2 = ChordOf(second);
    Check(ch1 && ch2, "ch1 && ch2", kUtilityFile, __LINE__);
    Voice* v1 = VoiceOfSymbol(AsVoiceSymbol(ch1));
    Voice* v2 = VoiceOfSymbol(AsVoiceSymbol(ch2));
    Check(v1 && v2, "v1 && v2", kUtilityFile, __LINE__);
    Measure* m1 = MeasureOfVoice(v1);
    Measure* m2 = MeasureOfVoice(v2);
    Check(m1 && m2, "measure1 && measure2", kUtilityFile, __LINE__);
    if (CompareNotePlaces(first, second) > 0) std::swap(first, second);
    // A grace note is never joined: its events are its run's.
    if (IsGraceNoteInMIDIUtility(first) || IsGraceNoteInMIDIUtility(second)) return;
    if (!AreTiedEventsJoined(first, second)) return;
    // Each note sounds on its own voice and staff (a tie may join two voices).
    for (GenericNote* note : {first, second}) {
        Voice* voice = VoiceOfNote(note);
        Measure* measure = MeasureOfVoice(voice);
        DocStaff* docStaff = DocStaffOfVoice(voice);
        if (!measure || !docStaff) continue;
        VoiceSymbol* symbol = AsVoiceSymbol(ChordOf(note));
        const int16_t unit = ReducedBeatUnit(measure);
        const SoundTime start = TimeAtPosition(SymbolStartThousandths(symbol), unit);
        const int32_t pitch = GetNoteMidiPitch(port, note);
        if (note == first) {
            const SoundTime end = AddSoundTime(start, DurationOffset(SymbolThousandths(symbol), unit));
            auto* off = new NoteOff(VoiceRecord(docStaff, voice), docStaff, pitch);
            GenericNoteSoundEventRel::Link(note, off);
            HangEvent(measure, off, end.beat, end.clock);
        } else {
            // The note that the tie held on sounds by itself, as its mark says.
            auto* on = new NoteOn(VoiceRecord(docStaff, voice), docStaff, pitch, GoverningVelocity(note));
            // The note-on stays the first of the note's events.
            const std::vector<SoundEvent*> later = CollectChildren<GenericNoteSoundEventRel>(note);
            for (SoundEvent* event : later)
                GenericNoteSoundEventRel::Unlink(note, event);
            GenericNoteSoundEventRel::Link(note, on);
            for (SoundEvent* event : later)
                GenericNoteSoundEventRel::Link(note, event);
            HangEvent(measure, on, start.beat, start.clock);
        }
        UpdateNotePitch(port, note);
    }
}

void ForgetKeptVelocities() {
    KeptVelocities().clear();
}

void DeleteNoteEventsKeepingVelocity(GenericNote* note) {
    gKeepVelocities = true;
    DeleteNoteEvents(note);
    gKeepVelocities = false;
}

int16_t GoverningVelocity(GenericNote* note) {
    Chords* chord = ChordOf(note);
    Measure* measure = chord ? MeasureOfVoice(VoiceOfSymbol(AsVoiceSymbol(chord))) : nullptr;
    AuxNotePref* preferences =
        measure ? DynamicMarkVelocities::PreferencesOf(DocumentOfMeasure(measure)) : nullptr;
    return preferences ? DynamicMarkVelocities::AtChord(preferences, chord).velocity : NoteOn::kScoreVelocity;
}

int16_t TakeKeptVelocity(GenericNote* note) {
    const auto kept = KeptVelocities().find(note);
    if (kept == KeptVelocities().end()) return GoverningVelocity(note);
    const int16_t velocity = kept->second;
    KeptVelocities().erase(kept);
    return velocity;
}
