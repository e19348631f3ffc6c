#include "edit/clipboard/CutVoiceSymbols.h"
#include "platform/HookSlots.h"

#include "display/SelectionIterator.h"
#include "display/VoiceSymbolElement.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/ClipboardLists.h"
#include "edit/delete/BeamDissolution.h"
#include "edit/delete/NoteDeletion.h"
#include "edit/delete/SpannerDeletion.h"
#include "edit/notes/BeamOperations.h"
#include "edit/notes/NoteSymbolQueries.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/CrossBeam.h"
#include "model/notes/Grace.h"
#include "model/notes/Note.h"
#include "model/notes/NoteOn.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NoteLayoutSettings.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/GenericNoteSoundEventRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"
#include "store/TrackedAllocation.h"

#include <unordered_set>
#include <vector>

namespace {

constexpr const char* kCutVoiceSymbolsModule = "ZunaClipboard";
constexpr int16_t kScopeWholeMeasure = 1;

VoiceAccidentalRefresh gRefresh = nullptr;
[[maybe_unused]] const bool kSlotInCutVoiceSymbols =
    HookSlots::Register("CutVoiceSymbols accidental refresh", [] { return gRefresh != nullptr; });

// The chords and rests of the cut, for membership tests.
using CutSet = std::unordered_set<VoiceSymbol*>;

struct PassInCutVoiceSymbols {
    GraphicPort* port;
    WindowSheet* sheet;
    Document* document;
    CutSet cut;
    std::vector<VoiceSymbol*> symbols; // in list order
};

void EraseInCutVoiceSymbols(WindowSheet* sheet, DrawPatch* object) {
    if (sheet && object && sheet->Contains(object)) sheet->Remove(object, true, true);
}

Chords* ChordOfNote(GenericNote* note) {
    return note ? ChordNoteRel::GetChord(note) : nullptr;
}

// ---- tuplets ----

bool TupletWhollyCut(const PassInCutVoiceSymbols& pass, Irregular* tuplet) {
    for (MarkIrreg* mark : Children<MarkIrregIrregRel>(tuplet)) {
        VoiceSymbol* symbol = VoiceSymbolAttributeRel::GetVoiceSymbol(AsVoiceSymbolAttribute(mark));
        Check(symbol != nullptr, "vsym", kCutVoiceSymbolsModule, __LINE__);
        if (!pass.cut.count(symbol)) return false;
    }
    return true;
}

// A tuplet that reaches outside the cut goes for all its members, each of
// which gets its events back timed without the tuplet.
void DissolvePartlyCutTuplets(const PassInCutVoiceSymbols& pass, VoiceSymbol* symbol) {
    for (VoiceSymbolAttribute* attribute : CollectChildren<VoiceSymbolAttributeRel>(symbol)) {
        auto* mark = dynamic_cast<MarkIrreg*>(attribute);
        if (!mark) continue;
        Irregular* tuplet = MarkIrregIrregRel::GetIrregular(mark);
        if (tuplet && !TupletWhollyCut(pass, tuplet)) DeleteIrregular(pass.sheet, tuplet);
    }
}

// ---- beams ----

VoiceSymbol* MemberOf(BeamMarker* marker) {
    BeamSymbol* holder = BeamSymbolAttributeRel::GetBeamSymbol(marker);
    if (auto* stem = dynamic_cast<Stem*>(holder)) {
        Chords* chord = ChordOfNote(stem->FirstNote());
        return chord ? AsVoiceSymbol(chord) : nullptr;
    }
    auto* rest = dynamic_cast<Pause*>(holder);
    return rest ? AsVoiceSymbol(rest) : nullptr;
}

bool BeamWhollyCut(const PassInCutVoiceSymbols& pass, Beam* beam) {
    for (BeamMarker* marker : beam->Markers()) {
        VoiceSymbol* member = MemberOf(marker);
        Check(member != nullptr, "vsym", kCutVoiceSymbolsModule, __LINE__);
        if (!pass.cut.count(member)) return false;
    }
    return true;
}

// A beam whose members are all cut stays whole and travels with them (only
// its drawing goes); any other is dissolved for all its members, the cut
// ones too, which keep flags instead.
void DetachCutBeamSymbol(const PassInCutVoiceSymbols& pass, BeamSymbol* holder) {
    if (!holder) return;
    for (BeamSymbolAttribute* attribute : CollectChildren<BeamSymbolAttributeRel>(holder)) {
        auto* marker = dynamic_cast<BeamMarker*>(attribute);
        if (!marker || BeamSymbolAttributeRel::GetBeamSymbol(marker) != holder) continue;
        Beam* beam = BeamBeamMarkerRel::GetBeam(marker);
        if (!beam) continue;
        if (!BeamWhollyCut(pass, beam)) {
            DissolveRestBeam(pass.port, pass.sheet, pass.document, marker);
            continue;
        }
        EraseInCutVoiceSymbols(pass.sheet, marker);
        // A cross-staff beam is also a symbol of its measure: it leaves the
        // measure with its chords, so that the measure holds nothing of the cut.
        if (auto* cross = dynamic_cast<CrossBeam*>(beam))
            if (MeasureMeasureSymbolRel::GetMeasure(cross)) MeasureMeasureSymbolRel::Unlink(cross);
    }
}

// ---- ties ----

// Two notes tied across the edge of the cut sound on their own, the tie's
// first note always first.
void SplitCutNoteTies(GenericNote* note) {
    for (NoteAttribute* attribute : CollectChildren<GenericNoteAttributeRel>(note)) {
        auto* mark = dynamic_cast<MarkValue*>(attribute);
        TieValue* tie = mark ? TieValueMarkValueRel::GetTieValue(mark) : nullptr;
        MarkValue* other = tie ? TieOtherMark(tie, mark) : nullptr;
        if (!other || other == mark) continue;
        GenericNote* partner = GenericNoteAttributeRel::GetGenericNote(other);
        Chords* chord = ChordOfNote(partner);
        if (!chord || !VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord))) continue;
        if (mark == tie->FirstMark())
            PlaybackUpkeep::SplitTiedNoteEvents(note, partner);
        else
            PlaybackUpkeep::SplitTiedNoteEvents(partner, note);
    }
}

// A tie inside the cut stays (its marks are erased); a tie to a note that
// stays goes with both its marks, erased first.
void DetachCutNoteTies(const PassInCutVoiceSymbols& pass, GenericNote* note) {
    for (NoteAttribute* attribute : CollectChildren<GenericNoteAttributeRel>(note)) {
        if (GenericNoteAttributeRel::GetGenericNote(attribute) != note) continue; // went with a tie
        auto* mark = dynamic_cast<MarkValue*>(attribute);
        if (!mark) {
            EraseInCutVoiceSymbols(pass.sheet, attribute);
            continue;
        }
        TieValue* tie = TieValueMarkValueRel::GetTieValue(mark);
        MarkValue* other = tie ? TieOtherMark(tie, mark) : nullptr;
        Check(other != nullptr, "mrk", kCutVoiceSymbolsModule, __LINE__);
        Chords* chord = ChordOfNote(GenericNoteAttributeRel::GetGenericNote(other));
        if (chord && pass.cut.count(AsVoiceSymbol(chord))) {
            EraseInCutVoiceSymbols(pass.sheet, mark);
            EraseInCutVoiceSymbols(pass.sheet, other);
        } else {
            DeleteTieOfMark(pass.sheet, mark);
        }
    }
}

// ---- the walks ----

void DetachChordLinks(const PassInCutVoiceSymbols& pass, Chords* chord) {
    EraseInCutVoiceSymbols(pass.sheet, chord->GetChordSymbol());
    const std::vector<GenericNote*> notes = CollectChildren<ChordNoteRel>(chord);
    for (GenericNote* note : notes) {
        SplitCutNoteTies(note);
        DetachCutNoteTies(pass, note);
    }
    if (!notes.empty()) DetachCutBeamSymbol(pass, StemNoteRel::GetStem(notes.front()));
}

void EraseVoiceSymbolAttributes(const PassInCutVoiceSymbols& pass, VoiceSymbol* symbol) {
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
        EraseInCutVoiceSymbols(pass.sheet, attribute);
}

NoteOn* NoteOnOfNote(GenericNote* note) {
    for (SoundEvent* event : Children<GenericNoteSoundEventRel>(note))
        if (auto* on = dynamic_cast<NoteOn*>(event)) return on;
    return nullptr;
}

// The velocities are kept for the paste; then the events go, and with the
// last note the chord's duration.
void RemoveCutChordEvents(Chords* chord) {
    ClipboardLists& lists = ClipboardLists::Instance();
    const std::vector<GenericNote*> notes = CollectChildren<ChordNoteRel>(chord);
    for (GenericNote* note : notes)
        if (NoteOn* on = NoteOnOfNote(note))
            lists.velocities.Add(
                TrackedCreate<VelocityElem>(kCutVoiceSymbolsModule, __LINE__, note, on->GetVelocity()));
    for (size_t i = 0; i < notes.size(); ++i) {
        GenericNote* note = notes[i];
        if (i + 1 < notes.size())
            PlaybackUpkeep::DeleteNoteEvents(note);
        else if (dynamic_cast<Grace*>(note))
            PlaybackUpkeep::RemoveGraceChordTime(note);
        else
            PlaybackUpkeep::RemoveChordTime(note, chord);
    }
}

// The cut chord leaves a chord symbol that also holds chords that stay: it
// and its stems move to a chord symbol of their own, outside the measure,
// and the staying chords are drawn again.
void SeparateSharedChordSymbol(const PassInCutVoiceSymbols& pass, Chords* chord) {
    ChordSymbol* shared = chord->GetChordSymbol();
    bool othersStay = false;
    for (Chords* each : Children<ChordSymbolChordRel>(shared))
        othersStay = othersStay || !pass.cut.count(AsVoiceSymbol(each));
    if (!othersStay) {
        if (MeasureMeasureSymbolRel::GetMeasure(shared)) MeasureMeasureSymbolRel::Unlink(shared);
        return;
    }
    auto* own = new ChordSymbol(shared->GetValue());
    for (Stem* stem : CollectChildren<ChordSymbolStemRel>(shared)) {
        bool ours = !stem->IsEmpty();
        for (GenericNote* note : Children<StemNoteRel>(stem))
            ours = ours && ChordOfNote(note) == chord;
        if (!ours) continue;
        ChordSymbolStemRel::Unlink(shared, stem);
        ChordSymbolStemRel::Append(own, stem);
    }
    ChordSymbolChordRel::Unlink(chord);
    ChordSymbolChordRel::Append(own, chord);
    if (pass.sheet && pass.sheet->GetPage()) pass.sheet->Insert(pass.sheet->GetPage(), shared, true);
}

} // namespace

void InstallCutAccidentalRefresh(VoiceAccidentalRefresh refresh) {
    gRefresh = refresh;
}

void DetachCutVoiceSymbols(GraphicPort* port, WindowSheet* sheet) {
    ClipboardLists& lists = ClipboardLists::Instance();
    WindowZuna* window = lists.sourceWindow;
    PassInCutVoiceSymbols pass{port, sheet, window ? window->GetDocument() : nullptr, {}, {}};
    for (ListElem* element : SelectionIterator(lists.voiceSymbols)) {
        VoiceSymbol* symbol = static_cast<VoiceSymbolElement*>(element)->GetCrd()->GetVoiceSymbol();
        pass.symbols.push_back(symbol);
        pass.cut.insert(symbol);
    }
    if (pass.symbols.empty()) return;
    Check(pass.document != nullptr, "doc", kCutVoiceSymbolsModule, __LINE__);
    SetCurrentNotePref(pass.document, port);

    Voice* firstVoice = nullptr;
    for (VoiceSymbol* symbol : pass.symbols) {
        DissolvePartlyCutTuplets(pass, symbol);
        if (auto* chord = dynamic_cast<Chords*>(symbol)) {
            DetachChordLinks(pass, chord);
        } else if (auto* rest = dynamic_cast<Pause*>(symbol)) {
            EraseInCutVoiceSymbols(sheet, rest);
            DetachCutBeamSymbol(pass, rest);
        }
        if (!firstVoice) firstVoice = VoiceVoiceSymbolRel::par(symbol);
        EraseVoiceSymbolAttributes(pass, symbol);
    }
    // Each symbol leaves its voice as soon as its time has left the timeline,
    // so that the time of the next one is taken out at the place it stands
    // now: the chords after it move by the times of their real places, and
    // the rounding of a tuplet's durations is never counted twice.
    for (VoiceSymbol* symbol : pass.symbols) {
        if (auto* chord = dynamic_cast<Chords*>(symbol))
            RemoveCutChordEvents(chord);
        else if (auto* rest = dynamic_cast<Pause*>(symbol))
            PlaybackUpkeep::RemoveRestTime(rest);
        if (VoiceVoiceSymbolRel::par(symbol)) VoiceVoiceSymbolRel::Unlink(symbol);
    }
    for (VoiceSymbol* symbol : pass.symbols)
        if (auto* chord = dynamic_cast<Chords*>(symbol))
            if (chord->GetChordSymbol()) SeparateSharedChordSymbol(pass, chord);
    if (gRefresh && firstVoice && gNoteLayout.accidentalScope == kScopeWholeMeasure)
        gRefresh(port, firstVoice, sheet);
}
