/*
 * Recreates the beams, flags, ties, tuplets and other symbol attributes of pasted notes and rests.
 * Beams and tuplets are built while symbols are copied: the first member to arrive clones the
 * source spanner and records the pair in a ring of ClipboardLists, and later members find the
 * clone there. Ties take two steps, because the note that ends one is looked up in the target
 * document: RecordTieToRebuild stores note pairs, and RebuildPastedTies works through them once
 * the pasted notes stand in their measures. The rings are shared state that is filled here but not
 * emptied here.
 */
#include "edit/clipboard/PasteRebuild.h"

#include "display/WindowSheet.h"
#include "edit/ClipboardLists.h"
#include "edit/clipboard/PasteContext.h"
#include "edit/clipboard/PasteTargetMapping.h"
#include "edit/delete/BeamDissolution.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "model/marks/Irregular.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/CrossBeam.h"
#include "model/notes/Dot.h"
#include "model/notes/Flag.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/notes/Tremolo.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"
#include "store/TrackedAllocation.h"

#include <vector>

namespace {

// Given with __LINE__ to Check and TrackedCreate as the place of origin; it differs from the name
// of the source file.
constexpr const char* kPasteRebuildFile = "ZunaClipboard";

BeamMarker* FirstMarkerInPasteRebuild(Beam* beam) {
    for (BeamMarker* marker : Children<BeamBeamMarkerRel>(beam))
        return marker;
    return nullptr;
}

// Goes by stem and chord symbol, not by chord and voice as DocStaffOfNote does, so either lookup
// can succeed while the other link is still lacking. A missing link on the way gives null.
Measure* MeasureOfNoteInPasteRebuild(GenericNote* note) {
    Stem* stem = StemNoteRel::GetStem(note);
    ChordSymbol* chordSymbol = stem ? ChordSymbolStemRel::GetChordSymbol(stem) : nullptr;
    return chordSymbol ? MeasureMeasureSymbolRel::GetMeasure(AsMeasureSymbol(chordSymbol)) : nullptr;
}

Page* PageOfMeasureInPasteRebuild(Measure* measure) {
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    return system ? PageSystemRel::GetPage(system) : nullptr;
}

// For marks that must belong to a tie: a mark without one fails the Check. EndsATie asks the
// relation directly instead and passes over such a mark.
TieValue* TieOf(MarkValue* mark) {
    TieValue* tie = TieValueMarkValueRel::GetTieValue(mark);
    Check(tie != nullptr, "old_tie", kPasteRebuildFile, __LINE__);
    return tie;
}

// Whether a tie already ends at the note.
bool EndsATie(GenericNote* note) {
    // A note in the middle of a chain of ties carries two marks, the last of one tie and the first
    // of the next. Only the former counts, so a note that merely starts a tie can still be chosen
    // as a continuation.
    for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
        if (auto* mark = dynamic_cast<MarkValue*>(attribute))
            if (TieValue* tie = TieValueMarkValueRel::GetTieValue(mark); tie && tie->LastMark() == mark)
                return true;
    return false;
}

// The new beam of the source beam: a clone of the same kind; a cross-staff
// beam stands among the symbols of the target measure.
Beam* NewBeamLike(Beam* old, Measure* targetMeasure) {
    if (auto* cross = dynamic_cast<CrossBeam*>(old)) {
        CrossBeam* copy = cross->CloneCrossBeam();
        MeasureMeasureSymbolRel::Link(targetMeasure, copy);
        return copy;
    }
    return old->Clone();
}

// The marker is the joint between symbol and beam: it is linked as an attribute of the one and as
// a child of the other. BeamLiesInMeasure needs both links to get from a beam to its measure.
void AttachMarker(BeamMarker* sourceMarker, BeamSymbol* newSymbol, Beam* newBeam) {
    BeamMarker* marker = sourceMarker->Clone();
    BeamSymbolAttributeRel::Link(newSymbol, marker);
    BeamBeamMarkerRel::Link(newBeam, marker);
}

// The notes of the document's measures from the note's chord symbol on, in
// score order: the rest of its measure, then every later measure.
template <class Visit> void WalkLaterNotes(GenericNote* note, Visit visit) {
    // A note without a stem, chord symbol or measure leaves measure null, and the loop below then
    // visits nothing.
    Stem* stem = StemNoteRel::GetStem(note);
    ChordSymbol* own = stem ? ChordSymbolStemRel::GetChordSymbol(stem) : nullptr;
    Measure* measure = own ? MeasureMeasureSymbolRel::GetMeasure(AsMeasureSymbol(own)) : nullptr;
    bool after = false;
    for (; measure; measure = MeasureAfter(measure, 1)) {
        for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure)) {
            if (!after) {
                // The symbols up to and including the note's own chord symbol are skipped. Notes
                // that share this chord symbol, on whichever stem, are therefore not offered to
                // visit.
                after = symbol == AsMeasureSymbol(own);
                continue;
            }
            auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol);
            if (!chordSymbol) continue;
            // A true result from visit ends the whole walk, not just the current chord symbol;
            // false asks for the next note.
            for (Stem* later : Children<ChordSymbolStemRel>(chordSymbol))
                for (GenericNote* candidate : Children<StemNoteRel>(later))
                    if (visit(candidate)) return;
        }
        // Past the first measure nothing is skipped any more, so each symbol of the following
        // measures is looked at from the start.
        after = true;
    }
}

} // namespace

GenericNoteCrd NoteCrdOf(GenericNote* note) {
    Chords* chord = ChordNoteRel::GetChord(note);
    Stem* stem = StemNoteRel::GetStem(note);
    ChordSymbol* chordSymbol = stem ? ChordSymbolStemRel::GetChordSymbol(stem) : nullptr;
    Voice* voice = chord ? VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord)) : nullptr;
    MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    // Voice and measure staff go into the coordinate together or not at all.
    if (!measureStaff) voice = nullptr;
    Measure* measure = MeasureOfNoteInPasteRebuild(note);
    if (!measure) // a chord symbol not yet in its measure: the note, its chord and its stem only
        return GenericNoteCrd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, chord, nullptr,
                              nullptr, stem, note);
    DocStaff* docStaff = measureStaff ? DocMeasureStaffRel::GetDocStaff(measureStaff) : nullptr;
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
    return GenericNoteCrd(page ? DocumentPageRel::GetDocument(page) : nullptr, page, system, measure,
                          chordSymbol, docStaff, measureStaff ? measureStaff->GetStaff() : nullptr, chord,
                          measureStaff, voice, stem, note);
}

// Judges by the first marker alone, since a copied beam only takes members of one measure. The
// beam must have a marker, and that marker's symbol must already be linked into a measure, or a
// Check fails. Members therefore have to be placed in the document before the next member of the
// same beam is handled.
bool BeamLiesInMeasure(Beam* beam, Measure* measure) {
    Check(beam != nullptr && measure != nullptr, "beam && mis", kPasteRebuildFile, __LINE__);
    BeamMarker* marker = FirstMarkerInPasteRebuild(beam);
    Check(marker != nullptr, "mrk", kPasteRebuildFile, __LINE__);
    BeamSymbol* holder = BeamSymbolAttributeRel::GetBeamSymbol(marker);
    Check(holder != nullptr, "bSym", kPasteRebuildFile, __LINE__);
    Measure* beamMeasure = nullptr;
    // A stem reaches its measure through its chord symbol, a rest through its voice and measure
    // staff. The static_cast below relies on a beam symbol that is not a stem being a Pause.
    if (auto* stem = dynamic_cast<Stem*>(holder)) {
        ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(stem);
        Check(chordSymbol != nullptr, "chSym", kPasteRebuildFile, __LINE__);
        beamMeasure = MeasureMeasureSymbolRel::GetMeasure(AsMeasureSymbol(chordSymbol));
    } else {
        Voice* voice = VoiceVoiceSymbolRel::par(AsVoiceSymbol(static_cast<Pause*>(holder)));
        Check(voice != nullptr, "v", kPasteRebuildFile, __LINE__);
        MeasureStaff* measureStaff = MeasureStaffVoiceRel::GetMeasureStaff(voice);
        Check(measureStaff != nullptr, "misStaff", kPasteRebuildFile, __LINE__);
        beamMeasure = DocMeasureStaffRel::GetMeasure(measureStaff);
    }
    Check(beamMeasure != nullptr, "beamMeasure", kPasteRebuildFile, __LINE__);
    return beamMeasure == measure;
}

void RebuildBeamForSymbol(PasteContext& context, BeamSymbol* source, BeamSymbol* newSymbol,
                          Measure* targetMeasure) {
    // The first attribute alone decides between flag and beam; a symbol with none, or with one of
    // another kind, gets nothing.
    BeamSymbolAttribute* attribute = Children<BeamSymbolAttributeRel>(source).Next();
    if (!attribute) return;
    if (auto* flag = dynamic_cast<Flag*>(attribute)) {
        BeamSymbolAttributeRel::Link(newSymbol, flag->Clone(context.port));
        return;
    }
    auto* sourceMarker = dynamic_cast<BeamMarker*>(attribute);
    if (!sourceMarker) return;
    Beam* old = BeamBeamMarkerRel::GetBeam(sourceMarker);
    Check(old != nullptr, "old_beam", kPasteRebuildFile, __LINE__);
    auto* newStem = dynamic_cast<Stem*>(newSymbol);
    PairRing<BeamPairElem>& beams = ClipboardLists::Instance().beams;
    // Take four beamed stems of which the last two land in the next measure. The first finds no
    // pair and starts the copy, the second joins it, and the third and fourth find the same pair
    // but another measure, so each goes to AddStemFlag. The pair is not replaced, so no second
    // beam is started for them. A rest in that position is left without a marker.
    if (BeamPairElem* pair = beams.Find(old)) {
        if (BeamLiesInMeasure(pair->GetSecond(), targetMeasure)) {
            AttachMarker(sourceMarker, newSymbol, pair->GetSecond());
        } else if (newStem) {
            // The group was split across measures at the target: the stem stands alone.
            AddStemFlag(context.port, context.target, newStem);
        }
        return;
    }
    // No pair is recorded for a leading rest, so the first stem after it still starts the copy.
    if (!newStem) return; // a rest never starts a beam at the target
    Beam* copy = NewBeamLike(old, targetMeasure);
    // The ring entry and the first marker belong together: a later member that finds this pair
    // calls BeamLiesInMeasure, which fails its Check on a beam without a marker.
    beams.Add(TrackedCreate<BeamPairElem>(kPasteRebuildFile, __LINE__, old, copy));
    AttachMarker(sourceMarker, newSymbol, copy);
}

// The coordinates are a snapshot of the moment of the call. RebuildPastedTies takes only the notes
// from them and looks up measures and pages afresh.
void RecordTieToRebuild(GenericNote* sourceNote, GenericNote* newNote) {
    ClipboardLists::Instance().tieNotes.Add(TrackedCreate<TieNotePairElem>(
        kPasteRebuildFile, __LINE__, NoteCrdOf(sourceNote), NoteCrdOf(newNote)));
}

// Needs the new note's chord in a voice and its stem in a measure: without the first there is no
// staff to compare, without the second there are no later notes to walk. A generic note that is
// not a Note gives null.
GenericNote* FindTieContinuation(GenericNote* newNote) {
    auto* note = dynamic_cast<Note*>(newNote);
    DocStaff* docStaff = DocStaffOfNote(newNote);
    if (!note || !docStaff) return nullptr;
    // The first later note of the same height on the staff is the only
    // candidate: a tie never passes over a note of its height. When that note
    // already ends a tie, the pasted note stays untied.
    GenericNote* found = nullptr;
    WalkLaterNotes(newNote, [&](GenericNote* candidate) {
        auto* other = dynamic_cast<Note*>(candidate);
        // Returning false passes over the candidate and goes on; the first note matching in both
        // step and staff ends the walk, whether or not it can be used.
        if (!other || other == note || other->GetStep() != note->GetStep()) return false;
        if (DocStaffOfNote(other) != docStaff) return false;
        if (!EndsATie(other)) found = other;
        return true;
    });
    return found;
}

// The links of one pair are made before the next pair is handled, so EndsATie already sees them
// and two pasted notes cannot end their ties at the same note.
void RebuildPastedTies(PasteContext& context) {
    ClipboardLists::Instance().tieNotes.ForEach([&](TieNotePairElem* pair) {
        GenericNote* source = pair->GetFirst()->GetGenericNote();
        GenericNote* pasted = pair->GetSecond()->GetGenericNote();
        for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(source)) {
            auto* mark = dynamic_cast<MarkValue*>(attribute);
            if (!mark) continue;
            TieValue* old = TieOf(mark);
            // A source note may also end an earlier tie. That mark is skipped here, as the tie is
            // rebuilt from the note that starts it, if that one was recorded.
            if (old->FirstMark() != mark) continue;
            GenericNote* continuation = FindTieContinuation(pasted);
            // Leaves the handler for this pair only, before anything has been cloned or linked.
            if (!continuation) return;
            TieValue* tie = old->Clone();
            Measure* firstMeasure = MeasureOfNoteInPasteRebuild(pasted);
            Measure* lastMeasure = MeasureOfNoteInPasteRebuild(continuation);
            auto* first = new MarkValue(firstMeasure);
            auto* last = new MarkValue(lastMeasure);
            GenericNoteAttributeRel::Link(pasted, first);
            GenericNoteAttributeRel::Link(continuation, last);
            TieValueMarkValueRel::Link(tie, first);
            TieValueMarkValueRel::Link(tie, last);
            // The two notes may lie on different pages, so each mark is inserted with the page of
            // its own measure.
            if (context.sheet) {
                if (Page* page = PageOfMeasureInPasteRebuild(firstMeasure))
                    context.sheet->Insert(page, first, false);
                if (Page* page = PageOfMeasureInPasteRebuild(lastMeasure))
                    context.sheet->Insert(page, last, false);
            }
            // The two notes were given events of their own when they were
            // pasted; tied, they sound as one.
            PlaybackUpkeep::JoinTiedNoteEvents(pasted, continuation);
            return;
        }
    });
}

void RebuildTupletMark(PasteContext& context, VoiceSymbol* newSymbol, MarkIrreg* sourceMark,
                       Measure* targetMeasure) {
    (void)context;
    Irregular* old = MarkIrregIrregRel::GetIrregular(sourceMark);
    Check(old != nullptr, "old_irr", kPasteRebuildFile, __LINE__);
    PairRing<TupletPairElem>& tuplets = ClipboardLists::Instance().tuplets;
    Irregular* tuplet = nullptr;
    // With a triplet, the first mark clones the tuplet and records it, and the second and third
    // find it and join. Unlike for a beam, the measure is not compared.
    if (TupletPairElem* pair = tuplets.Find(old)) {
        tuplet = pair->GetSecond();
    } else {
        tuplet = old->Clone();
        tuplets.Add(TrackedCreate<TupletPairElem>(kPasteRebuildFile, __LINE__, old, tuplet));
    }
    // The mark stands for the new symbol in the target measure.
    MarkIrreg* mark = sourceMark->CloneToDocument(newSymbol, targetMeasure);
    VoiceSymbolAttributeRel::Link(newSymbol, AsVoiceSymbolAttribute(mark));
    MarkIrregIrregRel::Link(tuplet, mark);
}

void CopyVoiceSymbolAttributes(PasteContext& context, VoiceSymbol* source, VoiceSymbol* newSymbol,
                               Measure* targetMeasure, const Staff* sourceStaff, const Staff* targetStaff) {
    // The list is complete before anything is linked, so the walk over the source's attributes
    // does not overlap with changes to the relation.
    std::vector<VoiceSymbolAttribute*> attributes;
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(source))
        attributes.push_back(attribute);
    for (VoiceSymbolAttribute* attribute : attributes) {
        VoiceSymbolAttribute* copy = nullptr;
        // RebuildTupletMark links the new mark itself, hence the continue past the common link at
        // the end of the loop.
        if (auto* mark = dynamic_cast<MarkIrreg*>(attribute)) {
            RebuildTupletMark(context, newSymbol, mark, targetMeasure);
            continue;
        }
        // An attribute that is none of the kinds tested here leaves copy null and is not carried
        // over.
        if (auto* dot = dynamic_cast<Dot*>(attribute))
            copy = dot->Clone(context.port);
        else if (auto* tremolo = dynamic_cast<Tremolo*>(attribute))
            copy = tremolo->Clone(context.port);
        else if (auto* lyric = dynamic_cast<Liriche*>(attribute)) {
            Liriche* pasted = lyric->Clone(context.port);
            if (pasted && sourceStaff && targetStaff) pasted->CarryToStaff(*sourceStaff, *targetStaff);
            // Adds one entry for each lyric, so a system with several pasted lyrics appears
            // several times in sungSystems.
            if (pasted && targetMeasure)
                context.sungSystems.push_back(SystemMeasureRel::GetSystem(targetMeasure));
            copy = pasted;
        }
        if (copy) VoiceSymbolAttributeRel::Link(newSymbol, copy);
    }
}
