#include "midi/RecordEntry.h"

#include "edit/ToolbarState.h"
#include "edit/delete/NoteDeletion.h"
#include "edit/delete/RestDeletion.h"
#include "edit/delete/SpannerDeletion.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/ModifyNoteDuration.h"
#include "edit/notes/TieBreaking.h"
#include "edit/structure/MeasureNumbering.h"
#include "midi/ImportMidi.h"
#include "midi/MIDIUtility.h"
#include "midi/PlayedBeats.h"
#include "midi/RecordedVoiceWriter.h"
#include "midi/ZunaPlay.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkValue.h"
#include "model/marks/Slur.h"
#include "model/marks/TieValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/notes/Tempo.h"
#include "model/notes/TimeElement.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/StaffCustomStaffBotRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/SimpleStaff.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {
constexpr int16_t kFirstEntryVoice = 1;
constexpr int16_t kLastEntryVoice = 8;
constexpr int16_t kSharpCode = 1;
constexpr int16_t kFlatCode = 2;
constexpr int kQuarterPerWhole = 4;
constexpr double kRecordEntryThousandthsPerWhole = 1000.0;
constexpr double kTickAllowance = 1e-6;

// The staff group of the staff that draws a measure staff, or null.
AllStaff* GroupOfCell(MeasureStaff* cell) {
    Staff* staff = cell ? cell->GetStaff() : nullptr;
    if (auto* simple = dynamic_cast<SimpleStaff*>(staff))
        return static_cast<MultiStaff*>(simple)->GetAllStaff();
    if (auto* sub = dynamic_cast<StaffBot*>(staff))
        if (StaffCustom* custom = StaffCustomStaffBotRel::GetStaffCustom(sub)) return custom->GetAllStaff();
    return nullptr;
}

// A symbol's length in ticks, truncated as the recorders count the values
// they write (a 128th at 240 ticks a quarter would count 7, not 7.5): the time at
// which a symbol is written is then the time the voice's symbols before it
// add up to, and a run of 128ths stays in the order it was played. The small
// allowance keeps a length that the floating point puts just below a whole
// tick (a triplet's) at that tick.
int32_t SymbolTicks(VoiceSymbol* symbol, int32_t division) {
    if (dynamic_cast<GraceChord*>(symbol)) return 0;
    return int32_t(
        std::floor(SymbolThousandths(symbol) * kQuarterPerWhole * division / kRecordEntryThousandthsPerWhole +
                   kTickAllowance));
}
} // namespace

namespace RecordEntry {

int16_t EntryVoiceNumber() {
    const int16_t voice = ToolbarState::CurrentVoice();
    return voice >= kFirstEntryVoice && voice <= kLastEntryVoice ? voice : kFirstEntryVoice;
}

DocStaff* ArmedStaff(Document* document) {
    if (!document) return nullptr;
    for (DocStaff* staff : Children<DocumentDocStaffRel>(document))
        if (staff->GetRecordOn() != 0) return staff;
    return nullptr;
}

DocStaff* ChooseRecordStaff(DocStaff* armed, MeasureStaff* caretCell) {
    if (!armed || !caretCell) return armed;
    DocStaff* caretStaff = DocMeasureStaffRel::GetDocStaff(caretCell);
    if (!caretStaff || caretStaff == armed) return armed;
    Measure* measure = MeasureMeasureStaffRel::GetMeasure(caretCell);
    MeasureStaff* armedCell = measure ? DocMeasureStaffRel::FindMeasureStaff(measure, armed) : nullptr;
    AllStaff* group = GroupOfCell(caretCell);
    return group && group == GroupOfCell(armedCell) ? caretStaff : armed;
}

uint8_t ClefKindInForce(MeasureStaff* measureStaff, int32_t x) {
    return FindClefInForceAt(measureStaff, x);
}

void SpellPlayedKey(MeasureStaff* measureStaff, int32_t x, int key, int16_t& step, uint8_t& accidental) {
    step = ImportMidi::StepOfKey(key, ClefKindInForce(measureStaff, x));
    accidental = 0;
    if (!ImportMidi::IsBlackKey(key)) return;
    Measure* measure = MeasureMeasureStaffRel::GetMeasure(measureStaff);
    DocStaff* docStaff = DocMeasureStaffRel::GetDocStaff(measureStaff);
    const int8_t keyInForce = measure && docStaff ? KeyInForce(measure, docStaff) : 0;
    if (keyInForce < 0) {
        ++step;
        accidental = kFlatCode;
    } else {
        accidental = kSharpCode;
    }
}

double SecondsPerQuarter(Document* document, Measure* measure) {
    const std::vector<Measure*> measures = DocumentMeasures(document);
    auto at = std::find(measures.begin(), measures.end(), measure);
    if (at == measures.end()) return 1.0;
    // The tempo in force where the measure starts, as the player takes it: a
    // change at its very start, else the last change before it. A change later
    // in the measure is not yet in force there; the clock map applies it from
    // its beat.
    for (auto it = std::make_reverse_iterator(at + 1); it != measures.rend(); ++it) {
        const bool startMeasure = *it == measure;
        std::vector<TimeElement*> elements;
        for (TimeElement* element : Children<MeasureTimeElementRel>(*it))
            elements.push_back(element);
        for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
            const auto* tempo = dynamic_cast<const Tempo*>(*e);
            if (tempo && (!startMeasure || (tempo->GetBeat() <= 1 && tempo->GetClock() == 0)))
                return ZunaPlay::TempoFactor(tempo);
        }
    }
    return 1.0;
}

int32_t MeasureTicks(Measure* measure, int32_t division) {
    const PlayedBeats::Meter meter = PlayedBeats::MeterOf(measure);
    return std::max(1, int32_t(int64_t(meter.Total()) * division * kQuarterPerWhole / meter.unit));
}

namespace {
// Whether ClearSpan takes a symbol that starts at p and lasts len: a chord
// that starts inside the span, a rest that reaches into it. A chord that
// starts before the span is kept (shortened when it sounds into it).
bool GoesInSpan(VoiceSymbol* symbol, int32_t p, int32_t len, int32_t lo, int32_t hi) {
    if (dynamic_cast<Pause*>(symbol)) return p < hi && p + len > lo;
    return lo <= p && p < hi;
}

// The entry voice of a measure staff as ClearSpan reads it before it changes anything.
struct SpanInRecordEntry {
    Voice* voice = nullptr;
    std::vector<VoiceSymbol*> going;
    Chords* crossing = nullptr; // kept, but sounding past the span's start
    int32_t crossingStart = 0;
    VoiceSymbol* firstAfter = nullptr; // the first symbol kept after the span
    int32_t firstAfterStart = 0;
};

SpanInRecordEntry ReadSpan(MeasureStaff* measureStaff, int32_t lo, int32_t hi, int32_t division) {
    SpanInRecordEntry span;
    const int16_t entry = EntryVoiceNumber();
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff)) {
        if (voice->GetNumber() != uint16_t(entry)) continue;
        span.voice = voice;
        int32_t p = 0;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
            const int32_t len = SymbolTicks(symbol, division);
            auto* chord = dynamic_cast<Chords*>(symbol);
            if (GoesInSpan(symbol, p, len, lo, hi)) {
                span.going.push_back(symbol);
            } else if (chord && p < lo && p + len > lo) {
                span.crossing = chord;
                span.crossingStart = p;
            } else if (p >= hi && !span.firstAfter) {
                span.firstAfter = symbol;
                span.firstAfterStart = p;
            }
            p += len;
        }
    }
    return span;
}

bool InTuplet(VoiceSymbol* symbol) {
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
        if (dynamic_cast<MarkIrreg*>(attribute)) return true;
    return false;
}

int32_t ChordX(Chords* chord) {
    ChordSymbol* chordSymbol = chord->GetChordSymbol();
    Stem* stem = chordSymbol ? chordSymbol->FirstStem() : nullptr;
    return stem ? stem->GetPlacement().x : 0;
}

// The chord of any voice of the measure staff whose stem stands nearest x.
Chords* ChordNearest(MeasureStaff* measureStaff, int32_t x) {
    Chords* nearest = nullptr;
    int32_t distance = 0;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
            auto* chord = dynamic_cast<Chords*>(symbol);
            if (!chord || dynamic_cast<GraceChord*>(chord)) continue;
            const int32_t d = std::abs(ChordX(chord) - x);
            if (!nearest || d < distance) {
                nearest = chord;
                distance = d;
            }
        }
    return nearest;
}

// The slurs of the measure staff that begin or end over a chord that goes.
std::vector<Slur*> SlursOfGoingChords(MeasureStaff* measureStaff, const std::vector<VoiceSymbol*>& going) {
    constexpr int kSlurEnds[] = {0, Slur::kPoints - 1};
    std::vector<Slur*> slurs;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff)) {
        auto* mark = dynamic_cast<MarkSlur*>(symbol);
        Slur* slur = mark ? SlurMarkSlurRel::GetSlur(mark) : nullptr;
        if (!slur || std::find(slurs.begin(), slurs.end(), slur) != slurs.end()) continue;
        for (int k : kSlurEnds) {
            if (slur->GetAnchor(k) != measureStaff) continue;
            Chords* chord = ChordNearest(measureStaff, slur->GetOffset(k).h);
            if (chord && std::find(going.begin(), going.end(), AsVoiceSymbol(chord)) != going.end()) {
                slurs.push_back(slur);
                break;
            }
        }
    }
    return slurs;
}

// The kept chord that sounds past the span's start ends there: it takes the
// longest value that fits (the rests after fill the remainder). The ties that
// lead on from it go, as the recording now comes between, and the notes they
// led to sound by themselves; those into it stay, as the value's change keeps
// them. A chord in a tuplet, or one too short to shorten, goes instead.
bool ShortenCrossingChord(GraphicPort* port, WindowSheet* sheet, Document* document, Chords* chord,
                          int32_t ticks, int32_t division) {
    int16_t value = 0;
    int16_t dots = 0;
    if (InTuplet(AsVoiceSymbol(chord)) || LongestValueWithin(ticks, division, value, dots) == 0) return false;
    std::vector<std::pair<Note*, Note*>> outgoing;
    std::vector<GenericNote*> notes;
    for (GenericNote* generic : Children<ChordNoteRel>(chord)) {
        notes.push_back(generic);
        auto* note = dynamic_cast<Note*>(generic);
        if (!note) continue;
        for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note)) {
            auto* mark = dynamic_cast<MarkValue*>(attribute);
            TieValue* tie = mark ? TieValueMarkValueRel::GetTieValue(mark) : nullptr;
            if (tie && tie->FirstNote() == note && tie->LastNote())
                outgoing.emplace_back(note, tie->LastNote());
        }
    }
    for (const auto& [note, next] : outgoing)
        RemoveTieBetweenNotes(sheet, note, next);
    ModifyNoteDuration(port, sheet, document, value, dots).Execute(notes);
    return true;
}

// Clock units of the voice's symbols before `stop` (all of them when null),
// and the last of them.
int32_t TicksBefore(Voice* voice, VoiceSymbol* stop, int32_t division, VoiceSymbol*& last) {
    int32_t p = 0;
    last = nullptr;
    if (!voice) return p;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
        if (symbol == stop) break;
        p += SymbolTicks(symbol, division);
        last = symbol;
    }
    return p;
}
} // namespace

int32_t LongestValueWithin(int32_t ticks, int32_t division, int16_t& value, int16_t& dots) {
    constexpr int kShortestValue = 128;
    constexpr int16_t kMostDots = 2;
    int32_t best = 0;
    for (int v = 1; v <= kShortestValue; v *= 2)
        for (int16_t d = 0; d <= kMostDots; ++d) {
            const double wholes = (2.0 - std::ldexp(1.0, -d)) / v;
            const auto length = int32_t(std::floor(wholes * kQuarterPerWhole * division + kTickAllowance));
            if (length <= ticks && length > best) {
                best = length;
                value = int16_t(v);
                dots = d;
            }
        }
    return best;
}

bool EntryChordFrom(MeasureStaff* measureStaff, int32_t t, int32_t division) {
    const int16_t entry = EntryVoiceNumber();
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff)) {
        if (voice->GetNumber() != uint16_t(entry)) continue;
        int32_t p = 0;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
            if (p >= t && dynamic_cast<Chords*>(symbol)) return true;
            p += SymbolTicks(symbol, division);
        }
    }
    return false;
}

VoiceSymbol* SymbolStartingBefore(Voice* voice, int32_t t, int32_t division) {
    VoiceSymbol* before = nullptr;
    int32_t p = 0;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
        if (p >= t) break;
        before = symbol;
        p += SymbolTicks(symbol, division);
    }
    return before;
}

std::vector<VoiceSymbol*> ClearSpan(GraphicPort* port, WindowSheet* sheet, Document* document,
                                    MeasureStaff* measureStaff, int32_t lo, int32_t hi, int32_t division) {
    const int16_t entry = EntryVoiceNumber();
    SpanInRecordEntry span = ReadSpan(measureStaff, lo, hi, division);
    for (Slur* slur : SlursOfGoingChords(measureStaff, span.going))
        DeleteSlur(sheet, slur);
    if (span.crossing &&
        !ShortenCrossingChord(port, sheet, document, span.crossing, lo - span.crossingStart, division))
        span.going.push_back(AsVoiceSymbol(span.crossing));
    std::vector<Pause*> rests;
    std::vector<Note*> notes;
    for (VoiceSymbol* symbol : span.going) {
        if (auto* rest = dynamic_cast<Pause*>(symbol)) {
            rests.push_back(rest);
        } else if (auto* chord = dynamic_cast<Chords*>(symbol)) {
            for (GenericNote* note : Children<ChordNoteRel>(chord))
                if (auto* plain = dynamic_cast<Note*>(note)) notes.push_back(plain);
        }
    }
    for (Note* note : notes)
        DeleteNote(port, sheet, document, note, entry, true);
    for (Pause* rest : rests)
        DeleteVoiceSymbol(port, sheet, document, rest, entry, true);
    // Rests make up what the voice lacks before the span, so that the
    // recording is written where it was played, and the time between the
    // span's end and the music kept after it, so that this stays in its place.
    Voice* voice = nullptr;
    for (Voice* each : Children<MeasureStaffVoiceRel>(measureStaff))
        if (each->GetNumber() == uint16_t(entry)) voice = each;
    VoiceSymbol* last = nullptr;
    const int32_t kept = TicksBefore(voice, span.firstAfter, division, last);
    std::vector<VoiceSymbol*> filled;
    if (kept < lo) {
        filled = RecordedVoiceWriter::FillWithRests(port, document, measureStaff, last, kept, lo, division);
        if (!filled.empty()) last = filled.back();
    }
    if (span.firstAfter && span.firstAfterStart > hi) {
        const std::vector<VoiceSymbol*> after = RecordedVoiceWriter::FillWithRests(
            port, document, measureStaff, last, hi, span.firstAfterStart, division);
        filled.insert(filled.end(), after.begin(), after.end());
    }
    return filled;
}

} // namespace RecordEntry
