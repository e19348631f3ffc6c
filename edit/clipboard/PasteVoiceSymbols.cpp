/*
 * Clones the copied chords and rests into the target score one by one, in the order of the
 * clipboard's list. For each symbol the main loop maps a target measure staff, tests the room in
 * it, and then pastes, refuses the paste or moves on one measure. Chords that share a chord
 * symbol, and notes that share a stem, find the earlier copy through the pair rings in
 * ClipboardLists, so the rings have to last from one symbol to the next. Touched voices, ties to
 * rebuild and the source place of each copy are recorded on the way for later steps.
 */
#include "edit/clipboard/PasteVoiceSymbols.h"

#include "display/CrdElement.h"
#include "display/SelectionIterator.h"
#include "display/VoiceSymbolElement.h"
#include "edit/ClipboardLists.h"
#include "edit/clipboard/PasteContext.h"
#include "edit/clipboard/PasteRebuild.h"
#include "edit/clipboard/PasteTargetMapping.h"
#include "edit/clipboard/PasteVoiceSupport.h"
#include "edit/notes/CarriedMarks.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/NoteGlyphNames.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/VoiceAccidentalRefresh.h"
#include "edit/notes/VoiceDuration.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/NoteAttribute.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/VoiceCrd.h"
#include "model/structure/coordinates/VoiceSymbolCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/RestHoldsNoMusic.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/DocStaff.h"
#include "platform/AssertFailed.h"
#include "store/TrackedAllocation.h"

#include <vector>

namespace {

constexpr const char* kPasteVoiceSymbolsFile = "ZunaClipboard";
constexpr uint8_t kWholeValue = 1;
// Durations are summed as doubles, so a voice that is filled exactly, by triplets for instance,
// can come out a hair over the measure's length; this margin still lets it fit.
constexpr double kMeterTolerance = 0.0001;

// A chord has no x of its own here: it takes that of its chord symbol, while a rest has its own
// offset. A chord without a chord symbol, and any other kind of symbol, counts as standing at 0.
int32_t SymbolPosition(VoiceSymbol* symbol) {
    if (auto* chord = dynamic_cast<Chords*>(symbol)) {
        ChordSymbol* chordSymbol = ChordSymbolChordRel::GetChordSymbol(chord);
        return chordSymbol ? chordSymbol->GetX() : 0;
    }
    if (auto* rest = dynamic_cast<Pause*>(symbol)) return rest->GetOffset().h;
    return 0;
}

// Unlike FindOrAddVoice this makes nothing, so a measure can be tested and refused without an
// empty voice being left in it.
Voice* FindVoiceInPasteVoiceSymbols(MeasureStaff* measureStaff, uint16_t number) {
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        if (voice->GetNumber() == number) return voice;
    return nullptr;
}

// Whether the source symbol, added to the voice of that number, keeps it
// within its measure's meter: a whole rest and a grace chord always do.
bool FitsMeter(MeasureStaff* measureStaff, uint16_t number, VoiceSymbol* source) {
    if (auto* rest = dynamic_cast<Pause*>(source); rest && rest->GetValueCode() == kWholeValue) return true;
    if (dynamic_cast<GraceChord*>(source)) return true;
    Voice* voice = FindVoiceInPasteVoiceSymbols(measureStaff, number);
    // A voice that does not exist yet counts as empty. VoiceExceedsMeter is called for the total
    // it writes, not for its answer. With a length of 1.0 and a total of 0.75, a symbol of 0.25
    // fits (1.0 against 1.0001) and one of 0.5 does not (1.25).
    double total = 0.0;
    if (voice) VoiceExceedsMeter(voice, total);
    const double length = MeterLength(DocMeasureStaffRel::GetMeasure(measureStaff));
    return total + SymbolDuration(source) <= length + kMeterTolerance;
}

void NoteVoiceOnce(Selection& list, Voice* voice) {
    SelectionIterator cursor(list);
    for (ListElem* element : cursor)
        if (static_cast<VoiceElement*>(element)->GetCrd()->voice == voice) return;
    // The coordinate is built by climbing from the voice up to the document, so the voice has to
    // hang in a complete score before it is noted.
    MeasureStaff* measureStaff = MeasureStaffVoiceRel::GetMeasureStaff(voice);
    Measure* measure = DocMeasureStaffRel::GetMeasure(measureStaff);
    System* system = SystemMeasureRel::GetSystem(measure);
    Page* page = PageSystemRel::GetPage(system);
    VoiceCrd crd(DocumentPageRel::GetDocument(page), page, system, measure,
                 DocMeasureStaffRel::GetDocStaff(measureStaff), measureStaff->GetStaff(), measureStaff,
                 voice);
    list.Add(TrackedCreate<VoiceElement>(kPasteVoiceSymbolsFile, __LINE__, crd));
}

// A pair of the ring whose copy hangs in another chord symbol than the one
// being filled is of an earlier measure (before an overflow): it is dropped.
template <class First, class Second, class Same>
Second LookUp(PairRing<PairElem<First, Second>>& ring, First source, Same same) {
    PairElem<First, Second>* pair = ring.Find(source);
    if (!pair) return nullptr;
    if (same(pair->GetSecond())) return pair->GetSecond();
    // With the stale pair gone, the caller can add a new one for the same source, and later
    // lookups find the copy in the current measure.
    ring.Discard(pair);
    return nullptr;
}

// The note's attributes: a tie that starts at it is remembered for the tie
// pass, the end of a tie is left out, the others are cloned.
void CopyNoteAttributes(PasteContext& context, GenericNote* source, GenericNote* copy) {
    std::vector<NoteAttribute*> attributes;
    for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(source))
        attributes.push_back(attribute);
    for (NoteAttribute* attribute : attributes) {
        if (auto* mark = dynamic_cast<MarkValue*>(attribute)) {
            TieValue* tie = TieValueMarkValueRel::GetTieValue(mark);
            // Of a tie's two marks only the first records it, so a tie between two copied notes is
            // recorded once, from the note where it starts. No MarkValue is cloned, whether or not
            // it belongs to a tie.
            if (tie && tie->FirstMark() == mark) RecordTieToRebuild(source, copy);
            continue;
        }
        // An attribute that returns no clone is simply not carried over to the copy.
        if (NoteAttribute* clone = attribute->CloneForNote(context.port))
            GenericNoteAttributeRel::Link(copy, clone);
    }
}

// Pastes one chord or rest into the mapped measure staff.
void PasteSymbol(PasteContext& context, const MeasureStaffCrd& mapped, VoiceSymbol* source,
                 MeasureStaff* sourceMeasureStaff, uint16_t number, int32_t position) {
    Voice* voice = FindOrAddVoice(mapped.measureStaff, number);
    Check(voice != nullptr, "(Voice*)v", kPasteVoiceSymbolsFile, __LINE__);
    auto* sourceChord = dynamic_cast<Chords*>(source);
    auto* sourceRest = dynamic_cast<Pause*>(source);
    VoiceSymbol* symbol = nullptr;
    if (sourceChord) {
        Chords* chord = sourceChord->Clone();
        symbol = AsVoiceSymbol(chord);
        // The chord is linked before it is filled because PasteChord expects it to stand in its
        // voice. Its place among the neighbours is settled by Reorder below, once the position has
        // been set.
        VoiceVoiceSymbolRel::Link(voice, symbol);
        PasteChord(context, mapped, chord, sourceChord, position);
    } else {
        Pause* rest = sourceRest->Clone(context.port);
        symbol = AsVoiceSymbol(rest);
        VoiceVoiceSymbolRel::Link(voice, symbol);
        PlacePastedRest(context, mapped.measure, rest, sourceRest, position);
    }
    VoiceVoiceSymbolRel::Reorder(context.port, mapped.staff, voice, symbol, mapped.measure, context.target);
    CopyVoiceSymbolAttributes(context, source, symbol, mapped.measure, sourceMeasureStaff->GetStaff(),
                              mapped.staff);
    if (auto* chord = dynamic_cast<Chords*>(symbol)) {
        // The order matters: the notes are moved to their final steps before events and pitches
        // are made for them, and the velocities come last because they are written into the new
        // note-ons.
        AddClefShift(context, sourceChord, sourceMeasureStaff, mapped.measureStaff, chord);
        CreatePastedSoundEvents(context, voice, symbol);
        CopyPastedVelocities(context, chord, sourceChord);
    } else {
        CreatePastedSoundEvents(context, voice, symbol);
    }
    NotePastedVoice(voice);
    // What is stored beside the copy is the place of the source symbol, not the place where the
    // copy now stands.
    context.copiedPlaces.emplace_back(symbol, StoredPlaceOfVoiceSymbol(source));
    // An accidental holds for the notes after it in the measure, so a chord put in early can
    // change what later ones must show. That is why the whole voice is refreshed and not just the
    // new chord.
    RefreshVoiceAccidentals(context.port, voice, context.sheet);
}

// After an overflow the beams made so far take no new member; they are kept
// for the finishing steps.
void CloseBeams(PasteContext& context) {
    PairRing<BeamPairElem>& beams = ClipboardLists::Instance().beams;
    // The pairs are gathered first because Remove changes the ring that ForEach walks. The context
    // holds them from then on, out of reach of a lookup in the ring.
    std::vector<BeamPairElem*> pairs;
    beams.ForEach([&](BeamPairElem* pair) { pairs.push_back(pair); });
    for (BeamPairElem* pair : pairs) {
        beams.Remove(pair);
        context.closedBeams.push_back(pair);
    }
}

} // namespace

// Only a symbol strictly to the right counts as standing after. With symbols at 0, 120 and 240,
// position 240 would be last and 200 would not. A missing or empty voice gives true.
bool WouldStandLast(Voice* voice, int32_t position) {
    if (!voice) return true;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
        if (SymbolPosition(symbol) > position) return false;
    return true;
}

void NotePastedVoice(Voice* voice) {
    NoteVoiceOnce(ClipboardLists::Instance().pastedVoices, voice);
}

void NoteGraceVoice(Voice* voice) {
    NoteVoiceOnce(ClipboardLists::Instance().graceVoices, voice);
}

void PasteChord(PasteContext& context, const MeasureStaffCrd& target, Chords* newChord, Chords* sourceChord,
                int32_t position) {
    ClipboardLists& lists = ClipboardLists::Instance();
    ChordSymbol* sourceSymbol = ChordSymbolChordRel::GetChordSymbol(sourceChord);
    // Two chords that share one source chord symbol, such as two voices on the same beat, come
    // here one after the other: the first makes the copy, the second finds it and is appended to
    // it, provided that the copy stands in the same target measure.
    ChordSymbol* chordSymbol = LookUp(lists.chordSymbols, sourceSymbol, [&](ChordSymbol* copy) {
        return MeasureMeasureSymbolRel::GetMeasure(AsMeasureSymbol(copy)) == target.measure;
    });
    const bool made = chordSymbol == nullptr;
    if (made) {
        chordSymbol = new ChordSymbol(sourceSymbol->GetValue());
        lists.chordSymbols.Add(
            TrackedCreate<ChordSymbolPairElem>(kPasteVoiceSymbolsFile, __LINE__, sourceSymbol, chordSymbol));
    }
    ChordSymbolChordRel::Append(chordSymbol, newChord);
    for (Stem* sourceStem : Children<ChordSymbolStemRel>(sourceSymbol)) {
        std::vector<GenericNote*> notes;
        for (GenericNote* note : Children<StemNoteRel>(sourceStem))
            if (ChordNoteRel::GetChord(note) == sourceChord) notes.push_back(note);
        // A stem that holds none of the chord's notes is left to the chord that owns them.
        if (notes.empty()) continue;
        Stem* stem = LookUp(lists.stems, sourceStem, [&](Stem* copy) {
            return ChordSymbolStemRel::GetChordSymbol(copy) == chordSymbol;
        });
        // The beam or flag is rebuilt only when the stem is first made. A second chord on the same
        // stem adds its notes to it and must not enter the stem in the beam again.
        if (!stem) {
            stem = sourceStem->Clone(sourceStem);
            lists.stems.Add(TrackedCreate<StemPairElem>(kPasteVoiceSymbolsFile, __LINE__, sourceStem, stem));
            ChordSymbolStemRel::Append(chordSymbol, stem);
            RebuildBeamForSymbol(context, sourceStem, stem, target.measure);
        }
        for (GenericNote* note : notes) {
            auto* sourceNote = dynamic_cast<Note*>(note);
            if (!sourceNote) continue;
            Note* copy = sourceNote->Clone(context.port);
            StemNoteRel::Link(context.target, target.measure, target.staff, stem, copy);
            ChordNoteRel::Link(context.target, target.measure, target.staff, newChord, copy);
            CopyNoteAttributes(context, sourceNote, copy);
        }
        // The heads of seconds go to both sides of the stem, as on the copied chord.
        ArrangeChordNoteHeads(stem);
        // This runs for a reused stem too. Only the position changes; the stem's present length is
        // handed back to it.
        stem->SetPlacement(position, stem->GetLength());
    }
    // A new chord symbol enters the measure last, when its stems have their position. One found
    // through the ring is in the measure already, since that is what the lookup tested.
    if (made)
        MeasureMeasureSymbolRel::Insert(
            context.port, MeasureCrd(context.target, target.page, target.system, target.measure),
            AsMeasureSymbol(chordSymbol));
}

void CreatePastedSoundEvents(PasteContext& context, Voice* voice, VoiceSymbol* symbol) {
    auto* chord = dynamic_cast<Chords*>(symbol);
    if (chord && dynamic_cast<GraceChord*>(chord)) {
        // A grace chord does not go through CreateSymbolSoundEvents. Its voice is timed as a whole
        // at once, and is also noted, a single time, for the later re-timing.
        NoteGraceVoice(voice);
        PlaybackUpkeep::UpdateVoiceGraceTiming(voice);
        return;
    }
    CreateSymbolSoundEvents(context.port, voice, symbol);
}

VoicePasteResult PasteVoiceSymbols(PasteContext& context, MeasureStaffCrd target, int32_t position) {
    // The caret's place is kept because target and position both change as the music runs on.
    const MeasureStaffCrd saved = target;
    const int32_t savedPosition = position;
    DocStaff* lastDocStaff = nullptr;
    std::vector<VoiceSymbolElement*> elements;
    SelectionIterator cursor(ClipboardLists::Instance().voiceSymbols);
    for (ListElem* element : cursor)
        elements.push_back(static_cast<VoiceSymbolElement*>(element));
    for (VoiceSymbolElement* element : elements) {
        const VoiceSymbolCrd& source = *element->GetCrd();
        // Each further copied staff starts at the caret again, whatever overflow the staff before
        // it had. Only the previous symbol's staff is compared, so the list has to hold the
        // symbols of one staff next to each other.
        if (lastDocStaff && source.docStaff != lastDocStaff) {
            target = saved;
            position = savedPosition;
        }
        lastDocStaff = source.docStaff;
        VoiceSymbol* symbol = source.voiceSymbol;
        const uint16_t copiedNumber = element->GetVoiceNumber();
        // With allVoices set, a copied number of 2 gives voice 2, while a copied number of 0 falls
        // back to the context's voice. Without allVoices that voice takes everything.
        const uint16_t number = context.allVoices && copiedNumber ? copiedNumber : uint16_t(context.voice);
        // Each pass tries one measure for the same symbol. An overflow is the one case that comes
        // round again; the others leave the loop or the function.
        for (;;) {
            if (!target.measure) return VoicePasteResult::Pasted; // the measures ran out
            MeasureStaffCrd mapped = target;
            if (!MapPasteTarget(context, source, target, mapped)) {
                // Its staff lies below the last one: the paste would lose it.
                if (context.staffPastLast) return VoicePasteResult::PastLastStaff;
                break;
            }
            // The caret's position means something only in the caret's own measure. A symbol
            // mapped to another one goes to the start, and the 0 stays for the symbols after it
            // until an overflow or a new staff sets the position anew.
            if (mapped.measure != target.measure) position = 0;
            // A multi-measure rest is no measure to write in, whether the
            // caret stands in it or the music runs on into it.
            if (RestHoldsNoMusic::Refuses(mapped.measure)) return VoicePasteResult::MultiMeasureRest;
            if (FitsMeter(mapped.measureStaff, number, symbol)) {
                PasteSymbol(context, mapped, symbol, source.measureStaff, number, position);
                break;
            }
            if (!WouldStandLast(FindVoiceInPasteVoiceSymbols(mapped.measureStaff, number), position))
                return VoicePasteResult::MeasureFull;
            // Overflow: on to the start of the next measure.
            AdvanceToNextMeasure(target);
            CloseBeams(context);
            // At -1 a symbol stands before anything at 0 or later. If the next measure has music
            // in this voice at 0 and too little room, WouldStandLast sees 0 > -1 and the paste is
            // refused. Copies that already stand at -1 do not count as after it, so a run of them
            // can overflow again.
            position = -1;
        }
    }
    return VoicePasteResult::Pasted;
}
