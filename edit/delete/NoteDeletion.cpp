/*
 * Takes one note out of the score and repairs what leaned on it. DeleteNote looks up the next note
 * on the same step, erases the chord symbol and removes the playback events while the links still
 * stand, then strips the note and unlinks it. Containers that this empties follow: the chord with
 * its voice, then the stem, then the chord symbol. Accidentals, the events of formerly tied chords
 * and the drawing are renewed last, from pointers gathered before the unlinking. RemoveTupletMark
 * also serves the deletion of rests.
 */
#include "edit/delete/NoteDeletion.h"

#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/delete/BeamDissolution.h"
#include "edit/delete/MarkDeletion.h"
#include "edit/notes/AccidentalUpkeep.h"
#include "edit/notes/CrossStaffBeams.h"
#include "edit/notes/NoteSymbolQueries.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Flag.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"

#include <vector>

namespace {

constexpr const char* kNoteDeletionFile = "DeleteNote";

// Copies the children into a list before a caller's loop starts, because the loop bodies unlink
// and destroy children, which would change the relation under a live walk.
template <class Rel, class Owner> auto ChildrenOf(Owner* owner) {
    std::vector<typename RelationWalk<Rel>::Child*> children;
    for (auto* child : Children<Rel>(owner))
        children.push_back(child);
    return children;
}

Voice* VoiceOfInNoteDeletion(Chords* chord) {
    return VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord));
}

// The chord symbols of the note's measure after (forward) or before its own,
// nearest first.
std::vector<ChordSymbol*> ChordSymbolsBeside(ChordSymbol* own, bool forward) {
    // The search covers this one measure and no other; a chord symbol that hangs in no measure
    // gives an empty list.
    std::vector<ChordSymbol*> found;
    Measure* measure = MeasureMeasureSymbolRel::GetMeasure(own);
    if (!measure) return found;
    bool past = false;
    std::vector<ChordSymbol*> before;
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure)) {
        auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol);
        if (!chordSymbol) continue;
        if (chordSymbol == own) {
            past = true;
            continue;
        }
        if (past && forward) found.push_back(chordSymbol);
        // Putting each one at the front turns measure order into nearest first: with A, B, C
        // before the own symbol, the list ends as C, B, A.
        if (!past && !forward) before.insert(before.begin(), chordSymbol);
    }
    return forward ? found : before;
}

// Goes from the nearest chord symbol outwards, through its stems to their notes, and returns the
// first match. Staff and step must both agree, so an equal step on another staff does not count. A
// note without a chord, or whose chord has no chord symbol, gives the search no starting place and
// yields null.
Note* FindAtPosition(Note* note, bool forward, bool sameVoice) {
    Chords* chord = ChordNoteRel::GetChord(note);
    ChordSymbol* own = chord ? chord->GetChordSymbol() : nullptr;
    if (!own) return nullptr;
    Staff* staff = note->FindStaff();
    Voice* voice = VoiceOfInNoteDeletion(chord);
    const int16_t step = note->GetStep();
    for (ChordSymbol* chordSymbol : ChordSymbolsBeside(own, forward))
        for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol))
            for (GenericNote* generic : Children<StemNoteRel>(stem)) {
                auto* other = dynamic_cast<Note*>(generic);
                if (!other || other == note || other->GetStep() != step || other->FindStaff() != staff)
                    continue;
                if (sameVoice && VoiceOfInNoteDeletion(ChordNoteRel::GetChord(other)) != voice) continue;
                return other;
            }
    return nullptr;
}

int ChordNoteCount(Chords* chord) {
    int count = 0;
    for (GenericNote* each : Children<ChordNoteRel>(chord))
        count += each != nullptr;
    return count;
}

} // namespace

Note* FindNextNoteAtPosition(Note* note) {
    return FindAtPosition(note, true, false);
}

Note* FindPreviousNoteAtPosition(Note* note) {
    return FindAtPosition(note, false, false);
}

Note* FindNextVoiceNoteAtPosition(Note* note) {
    return FindAtPosition(note, true, true);
}

void DeleteNoteAttributes(WindowSheet* sheet, Document* document, GenericNote* note) {
    for (NoteAttribute* attribute : ChildrenOf<GenericNoteAttributeRel>(note)) {
        if (!GenericNoteAttributeRel::GetGenericNote(attribute)) continue; // went with a tie already
        if (auto* mark = dynamic_cast<MarkValue*>(attribute))
            DeleteTieOfMark(sheet, mark);
        else
            DeleteNoteAttribute(sheet, document, attribute);
    }
}

// The other mark is found through the tie before anything is unlinked, since the tie is the only
// way to it here. Both marks are erased while they still hang on their notes, and both leave the
// tie before the three objects are destroyed.
void DeleteTieOfMark(WindowSheet* sheet, MarkValue* mark) {
    Check(mark != nullptr, "mrk", kNoteDeletionFile, __LINE__);
    TieValue* tie = TieValueMarkValueRel::GetTieValue(mark);
    MarkValue* other = tie ? TieOtherMark(tie, mark) : nullptr;
    Check(other != nullptr && other != mark, "mrk1 && mrk1 != mrk", kNoteDeletionFile, __LINE__);
    if (sheet) {
        sheet->Remove(other, true, true);
        sheet->Remove(mark, true, true);
    }
    if (GenericNoteAttributeRel::GetGenericNote(other)) GenericNoteAttributeRel::Unlink(other);
    if (GenericNoteAttributeRel::GetGenericNote(mark)) GenericNoteAttributeRel::Unlink(mark);
    TieValueMarkValueRel::Unlink(mark);
    TieValueMarkValueRel::Unlink(other);
    delete mark;
    delete other;
    delete tie;
}

// All marks are listed and erased while the tuplet is whole, since the unlinking below changes
// what it holds. With three marks, three are erased, one is destroyed and two are inserted again;
// with a single mark, the tuplet is destroyed too.
void RemoveTupletMark(WindowSheet* sheet, MarkIrreg* mark) {
    Irregular* tuplet = MarkIrregIrregRel::GetIrregular(mark);
    // A mark without a tuplet becomes a list of one, so that it is still erased.
    const auto marks = tuplet ? ChildrenOf<MarkIrregIrregRel>(tuplet) : std::vector<MarkIrreg*>{mark};
    if (sheet)
        for (MarkIrreg* each : marks)
            sheet->Remove(each, true, true);
    if (tuplet) MarkIrregIrregRel::Unlink(mark);
    if (VoiceSymbolAttributeRel::GetVoiceSymbol(mark)) VoiceSymbolAttributeRel::Unlink(mark);
    delete mark;
    if (!tuplet) return;
    if (tuplet->HasNoMarks()) {
        delete tuplet;
        return;
    }
    if (sheet)
        for (MarkIrreg* each : marks)
            if (each != mark) sheet->Insert(sheet->GetPage(), each, true);
    if (WindowZuna::instance) WindowZuna::instance->SetNeedsFullRedraw(true);
}

void DeleteChordAttributes(WindowSheet* sheet, Document* document, Chords* chord) {
    for (VoiceSymbolAttribute* attribute : ChildrenOf<VoiceSymbolAttributeRel>(AsVoiceSymbol(chord))) {
        if (auto* mark = dynamic_cast<MarkIrreg*>(attribute))
            RemoveTupletMark(sheet, mark);
        else
            DeleteVoiceSymbolAttribute(sheet, document, attribute);
    }
}

void RemoveChordFromVoice(WindowSheet* sheet, Document* document, Chords* chord) {
    DeleteChordAttributes(sheet, document, chord);
    if (Voice* voice = VoiceOfInNoteDeletion(chord)) {
        VoiceVoiceSymbolRel::Unlink(AsVoiceSymbol(chord));
        MeasureStaff* measureStaff = MeasureStaffVoiceRel::GetMeasureStaff(voice);
        // The voice was fetched before the chord was unlinked, as that link leads to it. An
        // emptied voice is destroyed only when it hangs in a measure staff.
        if (voice->IsEmpty() && measureStaff) {
            MeasureStaffVoiceRel::Unlink(measureStaff, voice);
            delete voice;
        }
    }
    if (ChordSymbolChordRel::GetChordSymbol(chord)) ChordSymbolChordRel::Unlink(chord);
    delete chord;
}

void DeleteStem(GraphicPort* port, WindowSheet* sheet, Document* document, Stem* stem, bool noSplit) {
    for (BeamSymbolAttribute* attribute : ChildrenOf<BeamSymbolAttributeRel>(stem)) {
        if (BeamSymbolAttributeRel::GetBeamSymbol(attribute) != stem) continue;
        if (auto* marker = dynamic_cast<BeamMarker*>(attribute)) {
            DissolveBeam(port, sheet, document, stem, marker, noSplit);
        } else if (auto* flag = dynamic_cast<Flag*>(attribute)) {
            // The glyph is reached through the flag, so it goes back to the document before the
            // flag is destroyed.
            if (FontSymbol* glyph = flag->GetGlyph()) ReleaseFontSymbol(document, glyph);
            BeamSymbolAttributeRel::Unlink(stem, flag);
            delete flag;
        } else {
            AssertFailed("0", kNoteDeletionFile, __LINE__);
        }
    }
    if (ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(stem))
        ChordSymbolStemRel::Unlink(chordSymbol, stem);
    delete stem;
}

// Must run while the note is still in its chord, because the count includes it: 1 means that the
// chord goes too, so the chord's time leaves the timeline; 2 or more means that only this note's
// events go. The tied chords are noted here because the tie marks no longer exist when
// RebuildTieNeighbourEvents runs.
TieNeighbours RemoveNoteEvents(Note* note) {
    TieNeighbours neighbours;
    Chords* chord = ChordNoteRel::GetChord(note);
    const int count = ChordNoteCount(chord);
    if (count == 1 && note->IsGrace())
        PlaybackUpkeep::RemoveGraceChordTime(note);
    else if (count == 1)
        PlaybackUpkeep::RemoveChordTime(note, chord);
    else
        PlaybackUpkeep::DeleteNoteEvents(note);
    if (count > 1 && note->IsGrace()) neighbours.keptGraceChord = AsVoiceSymbol(chord);
    for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note)) {
        auto* mark = dynamic_cast<MarkValue*>(attribute);
        if (!mark) continue;
        TieValue* tie = TieValueMarkValueRel::GetTieValue(mark);
        MarkValue* other = tie ? TieOtherMark(tie, mark) : nullptr;
        Check(other != nullptr, "mrk", kNoteDeletionFile, __LINE__);
        GenericNote* otherNote = GenericNoteAttributeRel::GetGenericNote(other);
        Chords* otherChord = otherNote ? ChordNoteRel::GetChord(otherNote) : nullptr;
        // A tie whose other end has no chord, or lies in this same chord, leaves no neighbour to
        // rebuild. If the other mark is the tie's first, the tie began at that chord, which
        // becomes tiedFrom; otherwise it becomes tiedTo.
        if (!otherChord || otherChord == chord) continue;
        (other == tie->FirstMark() ? neighbours.tiedFrom : neighbours.tiedTo) = AsVoiceSymbol(otherChord);
    }
    return neighbours;
}

// Call it after the ties are gone, or the chords would be timed with them again. A grace chord is
// handled by updating the grace timing of its whole voice, while any other chord has just its own
// events taken out and put back.
void RebuildTieNeighbourEvents(const TieNeighbours& neighbours) {
    if (neighbours.keptGraceChord)
        PlaybackUpkeep::UpdateVoiceGraceTiming(VoiceVoiceSymbolRel::par(neighbours.keptGraceChord));
    for (VoiceSymbol* symbol : {neighbours.tiedFrom, neighbours.tiedTo}) {
        if (!symbol) continue;
        if (dynamic_cast<GraceChord*>(symbol)) {
            PlaybackUpkeep::UpdateVoiceGraceTiming(VoiceVoiceSymbolRel::par(symbol));
        } else {
            PlaybackUpkeep::RemoveSymbolEvents(symbol);
            PlaybackUpkeep::InsertSymbolEvents(symbol);
        }
    }
}

void DeleteNote(GraphicPort* port, WindowSheet* sheet, Document* document, Note* note, int16_t voiceNumber,
                bool allVoices, bool redraw) {
    Chords* chord = ChordNoteRel::GetChord(note);
    Stem* stem = StemNoteRel::GetStem(note);
    ChordSymbol* chordSymbol = chord ? chord->GetChordSymbol() : nullptr;
    Voice* voice = chord ? VoiceOfInNoteDeletion(chord) : nullptr;
    Check(chord && stem && chordSymbol && document, "ch && stem && doc", kNoteDeletionFile, __LINE__);
    // Nothing has been changed up to here, so a wrong voice leaves the score as it was. The number
    // is compared as unsigned: -1 would be looked for as 65535.
    if (!allVoices && (!voice || voice->GetNumber() != static_cast<uint16_t>(voiceNumber))) return;

    // Found now, because the search starts from the note's chord and chord symbol, and the note
    // leaves its chord below.
    Note* next = FindNextVoiceNoteAtPosition(note);
    if (sheet) sheet->Remove(chordSymbol, true, true);
    const TieNeighbours neighbours = RemoveNoteEvents(note);

    // A stem that loses its last note takes its beam apart first, while
    // everything the beam's drawing reads is still linked.
    if (stem->HasBeamMarker() && stem->FirstNote() == note && stem->LastNote() == note)
        for (BeamSymbolAttribute* attribute : ChildrenOf<BeamSymbolAttributeRel>(stem))
            if (auto* marker = dynamic_cast<BeamMarker*>(attribute))
                DissolveBeam(port, sheet, document, stem, marker, false);
    // Asked only after the beam may have been dissolved. Under a beam that remains, the stem's end
    // is read before the note leaves and set again afterwards, so that the stem still meets the
    // beam; without a beam, the end is read once the note is off the stem.
    const bool beamed = stem->HasBeamMarker();
    int32_t endY = beamed ? stem->GetEndPageY(port) : 0;
    // A chord that loses its last note loses its attributes (dots, lyrics,
    // tuplet mark) first, while they can still be erased at their place.
    if (ChordNoteCount(chord) == 1) DeleteChordAttributes(sheet, document, chord);
    // The attributes go first, while the note is whole and still stands in
    // its chord and on its stem, and so can erase them at their place.
    DeleteNoteAttributes(sheet, document, note);
    if (FontSymbol* head = note->GetHead()) ReleaseFontSymbol(document, head);
    ChordNoteRel::Unlink(note);
    StemNoteRel::Unlink(note);
    if (!beamed) endY = stem->GetEndPageY(port);

    if (chord->IsEmpty()) RemoveChordFromVoice(sheet, document, chord);
    if (stem->IsEmpty()) {
        DeleteStem(port, sheet, document, stem, false);
    } else {
        stem->SetEndPoint(port, endY);
        stem->SetDirection(stem->GetDirection(), port);
        // The last note of the other staff gone, a cross-staff beam over
        // the stem reaches over staves no more: a plain beam, which the
        // beam commands take as any, holds its chords from now on.
        if (!stem->IsCrossStaff()) PlainBeamOverOneStaff(port, sheet, stem);
    }
    // Remembers the destruction, since the pointer cannot tell of it and the insert at the end
    // must not use a destroyed object.
    bool chordSymbolGone = false;
    if (chordSymbol->IsEmpty()) {
        if (MeasureMeasureSymbolRel::GetMeasure(chordSymbol)) MeasureMeasureSymbolRel::Unlink(chordSymbol);
        delete chordSymbol;
        chordSymbolGone = true;
    }
    // Read before the note is destroyed, as the accidental repair needs it.
    const int16_t step = note->GetStep();
    delete note;

    // An accidental of the deleted note may have governed the next one on this step. The next
    // note's accidentals are therefore taken off first and then worked out anew for its measure
    // staff.
    if (next && redraw) {
        RemoveNoteAccidentals(sheet, document, next);
        PropagateAccidental(port, sheet, document, MeasureStaffOfNote(next), step);
    }
    // Runs without redraw as well, since playback has to be right even when the caller renews the
    // drawing.
    RebuildTieNeighbourEvents(neighbours);
    if (!chordSymbolGone && sheet && redraw) sheet->Insert(sheet->GetPage(), chordSymbol, true);
}
