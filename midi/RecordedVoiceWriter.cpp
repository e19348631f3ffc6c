#include "midi/RecordedVoiceWriter.h"

#include "edit/notes/NoteGlyphNames.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/StemDirection.h"
#include "edit/notes/TieInsertion.h"
#include "edit/notes/TupletInsertion.h"
#include "midi/RecordEntry.h"
#include "model/marks/TieValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/VoiceSymbolCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/TiePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "tools/insert/DotInsertion.h"
#include "tools/insert/NoteInsertion.h"
#include "tools/insert/RestInsertion.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Where a symbol stands before the spacing places it: thousandths of the
// measure's usable width, in proportion to its time.
constexpr int32_t kRecordedFirstPosition = 50;
constexpr int32_t kRecordedPositionSpan = 900;
constexpr int16_t kRecordedStaffLines = 5;
constexpr int32_t kRecordedQuartersPerWhole = 4;

// Recorded values are those of the quantisation grid; anything else is
// written as a 128th, the shortest.
const char* RecordedNoteDescriptor(int value) {
    const char* descriptor = DescriptorFromValueCode(uint8_t(value));
    return descriptor ? descriptor : "_Centoventottesimo_";
}

const char* RecordedRestGlyph(int value) {
    const char* glyph = Pause::GlyphName(uint8_t(value));
    return glyph ? glyph : "Pausa128";
}

// The horizontal position of a chord (its first stem's) or a rest.
int32_t RecordedSymbolX(VoiceSymbol* symbol) {
    if (auto* rest = dynamic_cast<Pause*>(symbol)) return rest->GetOffset().h;
    if (auto* chord = dynamic_cast<Chords*>(symbol))
        if (ChordSymbol* chordSymbol = ChordSymbolChordRel::GetChordSymbol(chord))
            for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol))
                return stem->GetPlacement().x;
    return 0;
}

// Where a symbol that follows `after` in the voice is put before the spacing
// lays the voice out: at its place in proportion to its time, but after
// `after` and before the symbol that follows it, so that the order of
// positions is the order of the voice.
int32_t RecordedPosition(Voice* voice, VoiceSymbol* after, int32_t proportional) {
    int32_t position = proportional;
    VoiceSymbol* next = nullptr;
    bool seen = after == nullptr;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
        if (seen) {
            next = symbol;
            break;
        }
        seen = symbol == after;
    }
    if (after) position = std::max(position, RecordedSymbolX(after) + 1);
    if (next) position = std::min(position, RecordedSymbolX(next) - 1);
    return position;
}

// Puts the new symbol right after `after` (first when null): the entry order
// is the voice's order, whatever positions the spacing gave the symbols
// written before it.
void PlaceAfter(Voice* voice, VoiceSymbol* symbol, VoiceSymbol* after) {
    VoiceSymbol* previous = nullptr;
    for (VoiceSymbol* each : Children<VoiceVoiceSymbolRel>(voice)) {
        if (each == symbol) break;
        previous = each;
    }
    if (previous == after) return;
    VoiceVoiceSymbolRel::Unlink(symbol);
    VoiceVoiceSymbolRel::LinkAfter(voice, symbol, after);
}

struct RecordedSymbol {
    VoiceSymbol* symbol = nullptr;
    Measure* measure = nullptr;
    MeasureStaff* measureStaff = nullptr;
    Voice* voice = nullptr;
    std::vector<std::pair<const TranscribedNote*, Note*>> notes;
};

Note* RecordedNoteOfKey(const RecordedSymbol& written, int8_t key) {
    for (const auto& [n, note] : written.notes)
        if (n->key == key) return note;
    return nullptr;
}

// A rest of the value at the position, linked after `after` with its sound events.
Pause* WriteRecordedRest(GraphicPort* port, Document* document, MeasureStaff* measureStaff, Voice* voice,
                         VoiceSymbol* after, int32_t position, int value) {
    const int16_t lines =
        measureStaff->GetStaff() ? measureStaff->GetStaff()->GetLineCount() : kRecordedStaffLines;
    Pause* rest =
        RestInsertion::NewRestAt(port, document, measureStaff, voice, position,
                                 RestInsertion::MiddleOffset(lines), RecordedRestGlyph(value), value);
    VoiceSymbol* symbol = AsVoiceSymbol(rest);
    if (!symbol) return rest;
    PlaceAfter(voice, symbol, after);
    PlaybackUpkeep::InsertSymbolEvents(symbol);
    return rest;
}

// The longest plain value (1 whole .. 128) of at most `room` clock units that
// starts on a multiple of its own length at `at`; without one, the longest
// that fits; 0 when not even a 128th fits.
int RestValueAt(int32_t at, int32_t room, int32_t division) {
    constexpr int kShortestValue = 128;
    int fitting = 0;
    for (int value = 1; value <= kShortestValue; value *= 2) {
        const int32_t ticks = kRecordedQuartersPerWhole * division / value;
        if (ticks < 1 || ticks > room) continue;
        if (at % ticks == 0) return value;
        if (fitting == 0) fitting = value;
    }
    return fitting;
}

// The chord of one transcribed symbol; null when no note could be made.
Stem* WriteRecordedChord(GraphicPort* port, Document* document, RecordedSymbol& out,
                         const TranscribedSymbol& symbol, int32_t position) {
    const char* descriptor = RecordedNoteDescriptor(symbol.value);
    const std::string head = HeadNameFromDescriptor(descriptor);
    Stem* stem = nullptr;
    for (const TranscribedNote& n : symbol.notes) {
        int16_t step = 0;
        uint8_t accidental = 0;
        RecordEntry::SpellPlayedKey(out.measureStaff, position, n.key, step, accidental);
        GenericNote* note = nullptr;
        if (!stem) {
            stem = NoteInsertion::NewChordAt(port, document, out.measureStaff, out.voice, symbol.value,
                                             position, step, head.c_str(), false);
            AttachFlag(port, document, stem, FlagNameFromDescriptor(descriptor));
            note = stem->FirstNote();
        } else {
            note = NoteInsertion::AddNoteToChord(port, document, out.measureStaff,
                                                 ChordNoteRel::GetChord(stem->FirstNote()), stem, step,
                                                 head.c_str(), false);
        }
        if (auto* plain = dynamic_cast<Note*>(note)) {
            plain->SetAccidentalCode(accidental);
            out.notes.emplace_back(&n, plain);
        }
    }
    return stem;
}

// The tuplet of the group that ends with symbol last.
void MakeRecordedTuplet(GraphicPort* port, WindowSheet* sheet, Document* document, DocStaff* docStaff,
                        const TranscribedVoice& voice, const std::vector<RecordedSymbol>& written,
                        std::size_t last) {
    const TranscribedSymbol& symbol = voice.symbols[last];
    std::size_t first = last;
    while (first > 0 && voice.symbols[first - 1].tupletGroup == symbol.tupletGroup)
        --first;
    std::vector<VoiceSymbolCrd> crds;
    for (std::size_t k = first; k <= last; ++k) {
        const RecordedSymbol& w = written[k];
        if (!w.symbol) continue;
        System* system = SystemMeasureRel::GetSystem(w.measure);
        crds.emplace_back(document, system ? PageSystemRel::GetPage(system) : nullptr, system, w.measure,
                          docStaff, nullptr, w.measureStaff, w.voice, w.symbol);
    }
    std::vector<const VoiceSymbolCrd*> run;
    for (const VoiceSymbolCrd& crd : crds)
        run.push_back(&crd);
    if (!run.empty()) MakeTuplet(port, sheet, run, symbol.tupletDen, symbol.tupletNum);
}

} // namespace

std::vector<VoiceSymbol*> RecordedVoiceWriter::Write(GraphicPort* port, WindowSheet* sheet,
                                                     Document* document, DocStaff* docStaff,
                                                     const std::vector<Measure*>& measures,
                                                     const ImportMeasureMap& map,
                                                     const TranscribedVoice& voice) {
    const auto entry = uint16_t(RecordEntry::EntryVoiceNumber());
    std::vector<RecordedSymbol> written(voice.symbols.size());
    for (std::size_t i = 0; i < voice.symbols.size(); ++i) {
        const TranscribedSymbol& symbol = voice.symbols[i];
        if (symbol.measure < 0 || symbol.measure >= int32_t(measures.size())) break;
        RecordedSymbol& out = written[i];
        out.measure = measures[std::size_t(symbol.measure)];
        out.measureStaff = DocMeasureStaffRel::FindMeasureStaff(out.measure, docStaff);
        if (!out.measureStaff) continue;
        out.voice = NoteInsertion::FindOrCreateVoice(out.measureStaff, entry);
        // A voice that held nothing before the recording wrote into it comes
        // into use beside the others: their stems and its own point as the
        // voices now in use ask, as when the voice comes in by a click.
        const uint32_t voicesBefore = VoicesInUseOf(out.measureStaff);
        VoiceSymbol* after = RecordEntry::SymbolStartingBefore(out.voice, symbol.offset, map.Division());
        const int32_t position =
            RecordedPosition(out.voice, after,
                             kRecordedFirstPosition + int32_t(int64_t(symbol.offset) * kRecordedPositionSpan /
                                                              map.TicksOf(symbol.measure)));
        if (symbol.rest) {
            out.symbol = AsVoiceSymbol(WriteRecordedRest(port, document, out.measureStaff, out.voice, after,
                                                         position, symbol.value));
        } else {
            Stem* stem = WriteRecordedChord(port, document, out, symbol, position);
            if (!stem) continue;
            out.symbol = AsVoiceSymbol(ChordNoteRel::GetChord(stem->FirstNote()));
            PlaceAfter(out.voice, out.symbol, after);
            PlaybackUpkeep::InsertSymbolEvents(out.symbol);
            for (const auto& [n, note] : out.notes) {
                PlaybackUpkeep::UpdateNotePitch(port, note);
                NoteInsertion::ApplyInsertedNoteAccidental(port, sheet, note);
            }
            NoteInsertion::SetDefaultStemLength(stem);
            ArrangeChordNoteHeads(stem);
        }
        if (out.symbol) StemsFollowVoicesInUse(port, out.measureStaff, voicesBefore);
        if (out.symbol && symbol.dots > 0) DotInsertion::ToggleDots(port, sheet, out.symbol, symbol.dots);
        // A tuplet is made as soon as its group is written, so that the
        // symbols after it enter the timeline at their exact times.
        const bool closesGroup =
            symbol.tupletGroup >= 0 &&
            (i + 1 == voice.symbols.size() || voice.symbols[i + 1].tupletGroup != symbol.tupletGroup);
        if (closesGroup) MakeRecordedTuplet(port, sheet, document, docStaff, voice, written, i);
    }
    // Ties between the written parts of one held key.
    auto* tiePref = DocumentPreferencesRel::Get<TiePref>(document);
    const int32_t curvature = tiePref ? tiePref->GetCurvature() : 0;
    for (std::size_t i = 0; i + 1 < voice.symbols.size(); ++i)
        for (const TranscribedNote& n : voice.symbols[i].notes) {
            if (!n.tieToNext) continue;
            Note* first = RecordedNoteOfKey(written[i], n.key);
            Note* second = RecordedNoteOfKey(written[i + 1], n.key);
            if (!first || !second || !FollowsInVoice(first, second)) continue;
            MarkValue* firstMark = nullptr;
            MarkValue* secondMark = nullptr;
            CreateTie(first, second, firstMark, secondMark, TieValue::kAutomatic);
            SetTieShape(firstMark, secondMark, curvature);
            PlaybackUpkeep::JoinTiedNoteEvents(first, second);
        }
    // The velocities played, once dots and tuplets have rebuilt what they rebuild.
    std::vector<VoiceSymbol*> symbols;
    for (const RecordedSymbol& w : written) {
        if (!w.symbol) continue;
        symbols.push_back(w.symbol);
        for (const auto& [n, note] : w.notes)
            PlaybackUpkeep::SetNoteVelocity(note, n->velocity);
    }
    return symbols;
}

std::vector<VoiceSymbol*> RecordedVoiceWriter::FillWithRests(GraphicPort* port, Document* document,
                                                             MeasureStaff* measureStaff, VoiceSymbol* after,
                                                             int32_t from, int32_t to, int32_t division) {
    std::vector<VoiceSymbol*> rests;
    Measure* measure = MeasureMeasureStaffRel::GetMeasure(measureStaff);
    const int32_t measureTicks = std::max(1, RecordEntry::MeasureTicks(measure, division));
    Voice* voice = NoteInsertion::FindOrCreateVoice(measureStaff, uint16_t(RecordEntry::EntryVoiceNumber()));
    const uint32_t voicesBefore = VoicesInUseOf(measureStaff);
    for (int32_t at = from; at < to;) {
        const int value = RestValueAt(at, to - at, division);
        if (value == 0) break;
        const int32_t position = RecordedPosition(
            voice, after,
            kRecordedFirstPosition + int32_t(int64_t(at) * kRecordedPositionSpan / measureTicks));
        VoiceSymbol* rest =
            AsVoiceSymbol(WriteRecordedRest(port, document, measureStaff, voice, after, position, value));
        if (!rest) break;
        rests.push_back(rest);
        after = rest;
        at += kRecordedQuartersPerWhole * division / value;
    }
    if (!rests.empty()) StemsFollowVoicesInUse(port, measureStaff, voicesBefore);
    return rests;
}
