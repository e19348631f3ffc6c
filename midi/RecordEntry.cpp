#include "midi/RecordEntry.h"

#include "edit/ToolbarState.h"
#include "edit/delete/NoteDeletion.h"
#include "edit/delete/RestDeletion.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/structure/MeasureNumbering.h"
#include "midi/ImportMidi.h"
#include "midi/MIDIUtility.h"
#include "midi/ZunaPlay.h"
#include "model/notes/Chords.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Tempo.h"
#include "model/notes/TimeElement.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/StaffCustomStaffBotRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/SimpleStaff.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"

#include <algorithm>
#include <cmath>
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
// they write (a 128th at 240 ticks a quarter counts 7, not 7.5): the time at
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
    for (auto it = std::make_reverse_iterator(at + 1); it != measures.rend(); ++it) {
        std::vector<TimeElement*> elements;
        for (TimeElement* element : Children<MeasureTimeElementRel>(*it))
            elements.push_back(element);
        for (auto e = elements.rbegin(); e != elements.rend(); ++e)
            if (const auto* tempo = dynamic_cast<const Tempo*>(*e)) return ZunaPlay::TempoFactor(tempo);
    }
    return 1.0;
}

int32_t MeasureTicks(Measure* measure, int32_t division) {
    int beats = measure ? measure->GetBeats() : 0;
    int unit = measure ? measure->GetBeatUnit() : 0;
    if (beats < 1 || unit < 1) {
        beats = kQuarterPerWhole;
        unit = kQuarterPerWhole;
    }
    return std::max(1, int32_t(int64_t(beats) * division * kQuarterPerWhole / unit));
}

namespace {
// Whether ClearSpan takes a symbol that starts at p and lasts len.
bool GoesInSpan(VoiceSymbol* symbol, int32_t p, int32_t len, int32_t lo, int32_t hi) {
    if (dynamic_cast<Pause*>(symbol)) return p < hi && p + len > lo;
    return (lo <= p && p < hi) || (lo < p + len && p + len < hi);
}
} // namespace

int32_t EntryVoiceTicksKept(MeasureStaff* measureStaff, int32_t lo, int32_t hi, int32_t division) {
    int32_t held = 0;
    const int16_t entry = EntryVoiceNumber();
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff)) {
        if (voice->GetNumber() != uint16_t(entry)) continue;
        int32_t p = 0;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
            const int32_t len = SymbolTicks(symbol, division);
            if (!GoesInSpan(symbol, p, len, lo, hi)) held += len;
            p += len;
        }
    }
    return held;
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

void ClearSpan(GraphicPort* port, WindowSheet* sheet, Document* document, MeasureStaff* measureStaff,
               int32_t lo, int32_t hi, int32_t division) {
    const int16_t entry = EntryVoiceNumber();
    std::vector<Pause*> rests;
    std::vector<Note*> notes;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff)) {
        if (voice->GetNumber() != uint16_t(entry)) continue;
        int32_t p = 0;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
            const int32_t len = SymbolTicks(symbol, division);
            const bool goes = GoesInSpan(symbol, p, len, lo, hi);
            p += len;
            if (!goes) continue;
            if (auto* rest = dynamic_cast<Pause*>(symbol)) {
                rests.push_back(rest);
            } else if (auto* chord = dynamic_cast<Chords*>(symbol)) {
                for (GenericNote* note : Children<ChordNoteRel>(chord))
                    if (auto* plain = dynamic_cast<Note*>(note)) notes.push_back(plain);
            }
        }
    }
    for (Note* note : notes)
        DeleteNote(port, sheet, document, note, entry, true);
    for (Pause* rest : rests)
        DeleteVoiceSymbol(port, sheet, document, rest, entry, true);
}

} // namespace RecordEntry
