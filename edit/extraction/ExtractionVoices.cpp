#include "edit/extraction/ExtractionVoices.h"

#include "edit/clipboard/PasteClipboard.h"
#include "edit/clipboard/PasteVoiceSupport.h"
#include "edit/extraction/ExtractionState.h"
#include "edit/notes/BeamFitting.h"
#include "edit/notes/BeamOperations.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "model/marks/Irregular.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/CrossBeam.h"
#include "model/notes/Dot.h"
#include "model/notes/Flag.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/NoteAttribute.h"
#include "model/notes/NoteOn.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/notes/Tremolo.h"
#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/document/ExtractionPoolScope.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"
#include "store/TrackedAllocation.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr const char* kExtractionVoicesFile = "ZunaEstrai";

// A stem of a source chord symbol with the notes of one chord that hang on it.
struct StemNotesInExtractionVoices {
    Stem* stem;
    std::vector<GenericNote*> notes;
};

// The stems of the chord symbol that hold notes of the chord, each with those
// notes in the stem's order. A stem that holds none of them is not the
// chord's to copy: copied here it would stay without notes.
std::vector<StemNotesInExtractionVoices> StemsOfChord(ChordSymbol* chordSymbol, Chords* chord) {
    std::vector<StemNotesInExtractionVoices> stems;
    for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol)) {
        StemNotesInExtractionVoices entry{stem, {}};
        for (GenericNote* note : Children<StemNoteRel>(stem))
            if (ChordNoteRel::GetChord(note) == chord) entry.notes.push_back(note);
        if (!entry.notes.empty()) stems.push_back(std::move(entry));
    }
    return stems;
}

// The chord-symbol pairs of another measure can no longer be reached: a
// source chord symbol lies in one measure.
void ForgetChordSymbolsOfOtherMeasures(Measure* measure) {
    BufferRing& chordSymbols = Extraction().chordSymbols;
    chordSymbols.ForEach([&](BufferElem* pair) {
        auto* copy = static_cast<ChordSymbol*>(pair->GetExtracted());
        if (MeasureMeasureSymbolRel::GetMeasure(AsMeasureSymbol(copy)) != measure) chordSymbols.Discard(pair);
    });
}

// The extracted chord symbol of the source one, when one was made: the one
// that holds the copy of a stem the chord shares with a chord copied before
// (so that a shared stem and the chords on it keep one chord symbol), else
// the one recorded for the source chord symbol in this measure.
ChordSymbol* FindExtractedChordSymbol(ChordSymbol* source,
                                      const std::vector<StemNotesInExtractionVoices>& stems) {
    ExtractionState& state = Extraction();
    for (const StemNotesInExtractionVoices& entry : stems)
        if (Stem* copy = state.stems.FindExtracted(entry.stem))
            if (ChordSymbol* holder = ChordSymbolStemRel::GetChordSymbol(copy)) return holder;
    return state.chordSymbols.FindExtracted(source);
}

MeasureCrd MeasureCrdOf(const MeasureCrd& coordinate) {
    return MeasureCrd(coordinate.document, coordinate.page, coordinate.system, coordinate.measure);
}

// A new beam like the source beam in the extraction pool: a cross-staff beam
// with the cross-beam copy, held by the extracted measure.
Beam* CopyBeam(GraphicPort* port, Beam* source, const MeasureCrd& extracted) {
    auto* cross = dynamic_cast<CrossBeam*>(source);
    if (!cross) return source->Clone();
    CrossBeam* copy = cross->CloneToDocument(extracted.document);
    if (!MeasureMeasureSymbolRel::GetMeasure(copy))
        MeasureMeasureSymbolRel::Insert(port, MeasureCrdOf(extracted), copy);
    return copy;
}

// Gives the extracted stem or rest the flag or the beam of its source: only
// the source's first beam-symbol attribute counts. A beam is copied at its
// first extracted member; its later members join that copy.
void ExtractBeamAttribute(GraphicPort* port, BeamSymbol* source, BeamSymbol* extracted,
                          const MeasureCrd& coordinate) {
    BeamSymbolAttribute* attribute = Children<BeamSymbolAttributeRel>(source).Next();
    if (!attribute) return;
    ExtractionState& state = Extraction();
    ExtractionPoolScope inExtraction;
    if (auto* flag = dynamic_cast<Flag*>(attribute)) {
        BeamSymbolAttributeRel::Link(extracted, flag->CloneToDocument(port, state.extracted));
        return;
    }
    auto* marker = dynamic_cast<BeamMarker*>(attribute);
    if (!marker) return;
    Beam* old = BeamBeamMarkerRel::GetBeam(marker);
    Check(old != nullptr, "old_beam", kExtractionVoicesFile, __LINE__);
    Beam* beam = nullptr;
    if (BeamPairElem* pair = state.beams.Find(old)) {
        beam = pair->GetSecond();
    } else {
        beam = CopyBeam(port, old, coordinate);
        state.beams.Add(TrackedCreate<BeamPairElem>(kExtractionVoicesFile, __LINE__, old, beam));
    }
    BeamMarker* copy = marker->Clone();
    BeamSymbolAttributeRel::Link(extracted, copy);
    BeamBeamMarkerRel::Link(beam, copy);
}

// A cross-staff beam's stems are fitted to the line between its outer
// members, which are only known in horizontal order: the markers, appended
// staff by staff, are put in that order first. The outer members are never
// moved, so fitting after each new member ends as one fit of the whole beam.
void RefitCrossBeamOfStem(GraphicPort* port, Stem* stem, System* system) {
    ExtractionPoolScope inExtraction;
    Beam* beam = FindBeamOfBeamSymbol(stem);
    if (!beam || !beam->IsCrossBeam()) return;
    ResortBeamMarkers(beam);
    FitStemsToBeam(port, beam, system);
}

void PlaceChordSymbol(GraphicPort* port, const MeasureCrd& extracted, ChordSymbol* chordSymbol) {
    ExtractionPoolScope inExtraction;
    MeasureMeasureSymbolRel::Insert(port, MeasureCrdOf(extracted), AsMeasureSymbol(chordSymbol));
}

// Copies the notes the source chord has on one source stem onto its copy.
void ExtractStemNotes(GraphicPort* port, const ChordCrd& source, const ChordCrd& extracted,
                      const StemNotesInExtractionVoices& entry, Stem* stem) {
    Document* document = Extraction().extracted;
    for (GenericNote* generic : entry.notes) {
        auto* note = dynamic_cast<Note*>(generic);
        if (!note) continue;
        Note* copy = nullptr;
        {
            ExtractionPoolScope inExtraction;
            const uint8_t side = note->GetSide();
            copy = note->CloneToDocument(port, document);
            ChordNoteRel::Link(document, extracted.measure, extracted.staff, extracted.chord, copy);
            StemNoteRel::Link(document, extracted.measure, extracted.staff, stem, copy);
            // Linking onto the stem sides the head from the stem's direction.
            copy->SetSide(side);
        }
        const GenericNoteCrd from(source.document, source.page, source.system, source.measure,
                                  source.chordSymbol, source.docStaff, source.staff, source.chord,
                                  source.measureStaff, source.voice, entry.stem, note);
        const GenericNoteCrd to(extracted.document, extracted.page, extracted.system, extracted.measure,
                                extracted.chordSymbol, extracted.docStaff, extracted.staff, extracted.chord,
                                extracted.measureStaff, extracted.voice, stem, copy);
        ExtractNoteAttributes(port, from, to);
    }
}

// Links the tie mark to the extracted tie in the order of the source tie:
// the copy of the source's first mark stays first whichever note is copied first.
void LinkTieMark(TieValue* tie, MarkValue* mark, bool first) {
    std::vector<MarkValue*> marks = CollectChildren<TieValueMarkValueRel>(tie);
    if (!first || marks.empty()) {
        TieValueMarkValueRel::Link(tie, mark);
        return;
    }
    for (MarkValue* other : marks)
        TieValueMarkValueRel::Unlink(other);
    TieValueMarkValueRel::Link(tie, mark);
    for (MarkValue* other : marks)
        TieValueMarkValueRel::Link(tie, other);
}

// The copy of a source tie mark joins the copy of its tie, made at the tie's
// first extracted mark. A mark without a tie is not copied: a part never
// gets a tie mark that leads nowhere.
void ExtractTieMark(MarkValue* sourceMark, MarkValue* copy, Measure* measure) {
    TieValue* old = TieValueMarkValueRel::GetTieValue(sourceMark);
    if (!old) {
        GenericNoteAttributeRel::Unlink(copy);
        delete copy;
        return;
    }
    copy->SetMeasure(measure);
    BufferRing& ties = Extraction().ties;
    TieValue* tie = ties.FindExtracted(old);
    if (!tie) {
        tie = old->CloneToDocument();
        ties.Add(old, tie);
    }
    const std::vector<MarkValue*> sourceMarks = CollectChildren<TieValueMarkValueRel>(old);
    LinkTieMark(tie, copy, !sourceMarks.empty() && sourceMarks.front() == sourceMark);
}

// The copy of a tuplet mark joins the copy of its tuplet in this measure staff.
void ExtractTupletMark(MarkIrreg* sourceMark, MarkIrreg* copy) {
    Irregular* old = MarkIrregIrregRel::GetIrregular(sourceMark);
    if (!old) return;
    BufferRing& tuplets = Extraction().tuplets;
    Irregular* tuplet = tuplets.FindExtracted(old);
    if (!tuplet) {
        tuplet = old->CloneToDocument();
        tuplets.Add(old, tuplet);
    }
    MarkIrregIrregRel::Link(tuplet, copy);
}

// A copy of a voice-symbol attribute for the extracted document; null for a
// kind that has none. A lyric stands under the extracted staff as it stood
// under the source's, wherever the part's system puts that staff.
VoiceSymbolAttribute* CopyVoiceSymbolAttribute(GraphicPort* port, VoiceSymbolAttribute* attribute,
                                               const VoiceSymbolCrd& source,
                                               const VoiceSymbolCrd& extracted) {
    Document* document = Extraction().extracted;
    if (auto* mark = dynamic_cast<MarkIrreg*>(attribute))
        return AsVoiceSymbolAttribute(mark->CloneToDocument(extracted.voiceSymbol, extracted.measure));
    if (auto* dot = dynamic_cast<Dot*>(attribute)) return dot->CloneToDocument(port, document);
    if (auto* tremolo = dynamic_cast<Tremolo*>(attribute)) return tremolo->CloneToDocument(port, document);
    if (auto* lyric = dynamic_cast<Liriche*>(attribute)) {
        Liriche* copy = lyric->CloneToDocument(port, document);
        if (source.staff && extracted.staff) copy->CarryToStaff(*source.staff, *extracted.staff);
        return copy;
    }
    return nullptr;
}

// Takes the tie with every mark it has off the notes and destroys it.
void DeleteExtractedTie(TieValue* tie) {
    for (MarkValue* mark : CollectChildren<TieValueMarkValueRel>(tie)) {
        TieValueMarkValueRel::Unlink(mark);
        if (GenericNoteAttributeRel::GetGenericNote(mark)) GenericNoteAttributeRel::Unlink(mark);
        delete mark;
    }
    delete tie;
}

// The copy of the chord or rest in the extracted voice; null for another
// kind of symbol and for a chord without notes, which has nothing to copy
// (its copy would stand on no stem).
VoiceSymbol* CopyVoiceSymbol(GraphicPort* port, const VoiceSymbolCrd& from, const VoiceCrd& extracted) {
    if (auto* chord = dynamic_cast<Chords*>(from.voiceSymbol)) {
        if (chord->IsEmpty()) return nullptr;
        const ChordCrd chordFrom(from.document, from.page, from.system, from.measure,
                                 ChordSymbolChordRel::GetChordSymbol(chord), from.docStaff, from.staff,
                                 from.measureStaff, from.voice, chord);
        ChordCrd chordTo(extracted.document, extracted.page, extracted.system, extracted.measure, nullptr,
                         extracted.docStaff, extracted.staff, extracted.measureStaff, extracted.voice,
                         nullptr);
        ExtractChord(port, chordFrom, chordTo);
        return chordTo.voiceSymbol;
    }
    if (!dynamic_cast<Pause*>(from.voiceSymbol)) return nullptr;
    VoiceSymbolCrd restTo(extracted.document, extracted.page, extracted.system, extracted.measure,
                          extracted.docStaff, extracted.staff, extracted.measureStaff, extracted.voice,
                          nullptr);
    ExtractRest(port, from, restTo);
    return restTo.voiceSymbol;
}

} // namespace

void ExtractVoices(GraphicPort* port, const MeasureStaffCrd& source, MeasureStaffCrd& extracted) {
    ForgetChordSymbolsOfOtherMeasures(extracted.measure);
    for (Voice* sourceVoice : Children<MeasureStaffVoiceRel>(source.measureStaff)) {
        Voice* voice = nullptr;
        {
            ExtractionPoolScope inExtraction;
            voice = MeasureStaffVoiceRel::NewVoice(extracted.measureStaff, sourceVoice->GetNumber());
        }
        const VoiceCrd from(source.document, source.page, source.system, source.measure, source.docStaff,
                            source.staff, source.measureStaff, sourceVoice);
        VoiceCrd to(extracted.document, extracted.page, extracted.system, extracted.measure,
                    extracted.docStaff, extracted.staff, extracted.measureStaff, voice);
        if (!ExtractVoiceSymbols(port, from, to)) continue;
        ExtractionPoolScope inExtraction;
        Check(!voice->IsEmpty(), "vs", kExtractionVoicesFile, __LINE__);
        PlaybackUpkeep::UpdateVoiceGraceTiming(voice);
    }
}

bool ExtractVoiceSymbols(GraphicPort* port, const VoiceCrd& source, VoiceCrd& extracted) {
    bool grace = false;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(source.voice)) {
        const VoiceSymbolCrd from(source.document, source.page, source.system, source.measure,
                                  source.docStaff, source.staff, source.measureStaff, source.voice, symbol);
        VoiceSymbol* copy = CopyVoiceSymbol(port, from, extracted);
        if (!copy) continue;
        auto* sourceChord = dynamic_cast<Chords*>(symbol);
        if (dynamic_cast<GraceChord*>(sourceChord)) grace = true;
        const VoiceSymbolCrd to(extracted.document, extracted.page, extracted.system, extracted.measure,
                                extracted.docStaff, extracted.staff, extracted.measureStaff, extracted.voice,
                                copy);
        ExtractVoiceSymbolAttributes(port, from, to);
        ExtractionPoolScope inExtraction;
        VoiceVoiceSymbolRel::Reorder(port, extracted.staff, extracted.voice, copy, extracted.measure,
                                     extracted.document);
        CreateExtractedSoundEvents(port, extracted, copy);
        JoinExtractedTies(port);
        if (sourceChord) CopyNoteVelocities(port, extracted, dynamic_cast<Chords*>(copy), sourceChord);
    }
    return grace;
}

void ExtractChord(GraphicPort* port, const ChordCrd& source, ChordCrd& extracted) {
    ExtractionState& state = Extraction();
    ChordSymbol* sourceSymbol = ChordSymbolChordRel::GetChordSymbol(source.chord);
    Check(sourceSymbol != nullptr, "chSym", kExtractionVoicesFile, __LINE__);
    const std::vector<StemNotesInExtractionVoices> stems = StemsOfChord(sourceSymbol, source.chord);
    ChordSymbol* chordSymbol = FindExtractedChordSymbol(sourceSymbol, stems);
    const bool made = chordSymbol == nullptr;
    {
        ExtractionPoolScope inExtraction;
        Chords* chord = source.chord->Clone();
        extracted.SetChords(chord);
        VoiceVoiceSymbolRel::Link(extracted.voice, AsVoiceSymbol(chord));
        if (made) chordSymbol = new ChordSymbol(sourceSymbol->GetValue());
        if (!state.chordSymbols.FindExtracted(sourceSymbol))
            state.chordSymbols.Add(sourceSymbol, chordSymbol);
        ChordSymbolChordRel::Append(chordSymbol, chord);
    }
    extracted.chordSymbol = chordSymbol;
    // A new chord symbol goes into the measure once it has a stem: the measure
    // orders its symbols by the first stem's place, and the fitting of a
    // cross-staff beam reaches the measure through the stem.
    bool placed = !made;
    for (const StemNotesInExtractionVoices& entry : stems) {
        Stem* stem = state.stems.FindExtracted(entry.stem);
        if (!stem) {
            {
                ExtractionPoolScope inExtraction;
                stem = entry.stem->Clone(entry.stem);
                ChordSymbolStemRel::Append(chordSymbol, stem);
            }
            if (!placed) PlaceChordSymbol(port, extracted, chordSymbol);
            placed = true;
            ExtractBeamAttribute(port, entry.stem, stem, extracted);
            state.stems.Add(entry.stem, stem);
        }
        ExtractStemNotes(port, source, extracted, entry, stem);
        RefitCrossBeamOfStem(port, stem, extracted.system);
    }
    if (!placed) PlaceChordSymbol(port, extracted, chordSymbol);
}

void ExtractRest(GraphicPort* port, const VoiceSymbolCrd& source, VoiceSymbolCrd& extracted) {
    auto* sourceRest = dynamic_cast<Pause*>(source.voiceSymbol);
    if (!sourceRest) return;
    Pause* rest = nullptr;
    {
        ExtractionPoolScope inExtraction;
        rest = sourceRest->CloneToDocument(port, Extraction().extracted);
        VoiceVoiceSymbolRel::Link(extracted.voice, AsVoiceSymbol(rest));
    }
    extracted.voiceSymbol = AsVoiceSymbol(rest);
    ExtractBeamAttribute(port, sourceRest, rest, extracted);
}

void ExtractNoteAttributes(GraphicPort* port, const GenericNoteCrd& source, const GenericNoteCrd& extracted) {
    Document* document = Extraction().extracted;
    for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(source.note)) {
        ExtractionPoolScope inExtraction;
        NoteAttribute* copy = attribute->CloneToDocument(port, document);
        if (!copy) continue;
        GenericNoteAttributeRel::Link(extracted.note, copy);
        if (auto* mark = dynamic_cast<MarkValue*>(attribute))
            ExtractTieMark(mark, static_cast<MarkValue*>(copy), extracted.measure);
    }
}

void ExtractVoiceSymbolAttributes(GraphicPort* port, const VoiceSymbolCrd& source,
                                  const VoiceSymbolCrd& extracted) {
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(source.voiceSymbol)) {
        ExtractionPoolScope inExtraction;
        VoiceSymbolAttribute* copy = CopyVoiceSymbolAttribute(port, attribute, source, extracted);
        if (!copy) continue;
        VoiceSymbolAttributeRel::Link(extracted.voiceSymbol, copy);
        if (auto* mark = dynamic_cast<MarkIrreg*>(attribute))
            ExtractTupletMark(mark, static_cast<MarkIrreg*>(copy));
    }
}

void CreateExtractedSoundEvents(GraphicPort* port, const VoiceCrd& voice, VoiceSymbol* symbol) {
    // Grace chords are timed with their whole voice once it is copied.
    if (dynamic_cast<GraceChord*>(symbol)) return;
    ExtractionPoolScope inExtraction;
    CreateSymbolSoundEvents(port, voice.voice, symbol);
}

void JoinExtractedTies(GraphicPort*) {
    BufferRing& ties = Extraction().ties;
    ExtractionPoolScope inExtraction;
    ties.ForEach([&](BufferElem* pair) {
        auto* tie = static_cast<TieValue*>(pair->GetExtracted());
        const std::vector<MarkValue*> marks = CollectChildren<TieValueMarkValueRel>(tie);
        if (marks.size() < 2 || marks[0] == marks[1]) return;
        GenericNote* first = GenericNoteAttributeRel::GetGenericNote(marks[0]);
        GenericNote* last = GenericNoteAttributeRel::GetGenericNote(marks[1]);
        if (!first || !last) return;
        PlaybackUpkeep::JoinTiedNoteEvents(first, last);
        ties.Discard(pair);
    });
}

void CopyNoteVelocities(GraphicPort*, const VoiceCrd&, Chords* extracted, Chords* source) {
    if (!extracted || !source) return;
    // A source note without a note-on (tied from the one before) has no velocity to give.
    std::vector<std::optional<int16_t>> velocities;
    for (GenericNote* note : Children<ChordNoteRel>(source)) {
        NoteOn* on = FindNoteOnEvent(note);
        velocities.push_back(on ? std::optional<int16_t>(on->GetVelocity()) : std::nullopt);
    }
    ExtractionPoolScope inExtraction;
    size_t index = 0;
    for (GenericNote* note : Children<ChordNoteRel>(extracted)) {
        if (index >= velocities.size()) break;
        const std::optional<int16_t>& velocity = velocities[index++];
        if (!velocity) continue;
        if (NoteOn* on = FindNoteOnEvent(note)) on->SetVelocity(*velocity);
    }
}

NoteOn* FindNoteOnEvent(GenericNote* note) {
    return NoteOnOf(note);
}

void ResortExtractedBeamMarkers(Beam* beam) {
    ExtractionPoolScope inExtraction;
    ResortBeamMarkers(beam);
}

void RemoveHalfExtractedTies(GraphicPort*) {
    BufferRing& ties = Extraction().ties;
    ExtractionPoolScope inExtraction;
    ties.ForEach([&](BufferElem* pair) {
        auto* tie = static_cast<TieValue*>(pair->GetExtracted());
        if (CollectChildren<TieValueMarkValueRel>(tie).size() < 2) DeleteExtractedTie(tie);
        ties.Discard(pair);
    });
}
