/*
 * Deletes for good what a cut left in the clipboard's lists, and takes chords apart note by note.
 * FinishPendingCut goes through the lists kind by kind and hands chords to DeleteCutChord, which
 * first clears the paste's pair tables of what will be freed and then deletes notes until the
 * chord goes with one. DeleteCutNote does the freeing and removes whichever of chord, stem and
 * chord symbol its note leaves empty. The lists still name the deleted objects afterwards, so they
 * must be emptied before their elements are used again.
 */
#include "edit/clipboard/PendingCut.h"
#include "edit/clipboard/PasteGraphicObjects.h"

#include "display/CrdElement.h"
#include "display/PageTextElement.h"
#include "display/RecordElement.h"
#include "display/SelectionIterator.h"
#include "display/VoiceSymbolElement.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/ClipboardLists.h"
#include "edit/delete/MarkDeletion.h"
#include "edit/delete/NoteDeletion.h"
#include "edit/delete/RestDeletion.h"
#include "edit/delete/SpannerDeletion.h"
#include "edit/notes/NoteGlyphNames.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/PageText.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"
#include "port/WinPort.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kPendingCutModule = "ZunaClipboard";

template <class Each> void ForEachElementInPendingCut(Selection& list, Each each) {
    for (ListElem* element : SelectionIterator(list))
        each(element);
}

// One note of a chord being deleted: the note leaves chord and stem with its
// attributes; then what it emptied goes. Returns whether the chord went.
bool DeleteCutNote(GraphicPort* port, WindowSheet* sheet, Document* document, Chords* chord,
                   GenericNote* note) {
    // Stem and chord symbol are fetched while the links still stand; once the note is unlinked it
    // no longer leads to its stem.
    Stem* stem = StemNoteRel::GetStem(note);
    ChordSymbol* chordSymbol = chord->GetChordSymbol();
    Check(stem && chordSymbol && document, "ch && stem && doc && ch_sym", kPendingCutModule, __LINE__);
    if (auto* head = dynamic_cast<Note*>(note))
        if (FontSymbol* glyph = head->GetHead()) ReleaseFontSymbol(document, glyph);
    DeleteNoteAttributes(sheet, document, note);
    PlaybackUpkeep::DeleteNoteEvents(note);
    ChordNoteRel::Unlink(note);
    StemNoteRel::Unlink(note);

    // The answer is kept in a local because the chord must not be touched after
    // RemoveChordFromVoice. The test for a voice below therefore asks !chordEmpty first.
    const bool chordEmpty = chord->IsEmpty();
    if (chordEmpty) RemoveChordFromVoice(sheet, document, chord);
    if (stem->IsEmpty()) {
        DeleteStem(port, sheet, document, stem, true);
    } else if (!chordEmpty && VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord))) {
        // Heads are arranged anew only for a chord that still hangs in a voice. One that a cut
        // took out has no voice.
        ArrangeChordNoteHeads(stem);
    }
    if (chordSymbol->IsEmpty()) {
        // The sheet and the measure have to let go of the chord symbol before it is deleted, or
        // they would keep a pointer to freed memory. Either may have no hold on it: the sheet can
        // be null, and the symbol may be in no measure.
        if (sheet && sheet->Contains(chordSymbol)) sheet->Remove(chordSymbol, true, true);
        if (MeasureMeasureSymbolRel::GetMeasure(chordSymbol)) MeasureMeasureSymbolRel::Unlink(chordSymbol);
        delete chordSymbol;
    }
    delete note;
    return chordEmpty;
}

void DeleteCutVoiceSymbols(GraphicPort* port, WindowSheet* sheet, Document* document, Selection& list) {
    ForEachElementInPendingCut(list, [&](ListElem* element) {
        VoiceSymbol* symbol = static_cast<VoiceSymbolElement*>(element)->GetCrd()->GetVoiceSymbol();
        if (auto* chord = dynamic_cast<Chords*>(symbol))
            DeleteCutChord(port, sheet, document, chord);
        else if (auto* rest = dynamic_cast<Pause*>(symbol))
            DeleteRestWithoutTime(port, sheet, document, rest);
    });
}

// What the deletion of the chord frees besides its notes: the tuplets whose
// marks are all on it, the stems that hold only its notes with their beams,
// and its chord symbol when nothing else stands in it. The paste's tables
// forget them all before they go.
void ForgetWhatTheChordFrees(Chords* chord) {
    if (!ClipboardLists::Exists()) return;
    ClipboardLists& lists = ClipboardLists::Instance();
    lists.ForgetPairsNaming(chord);
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(AsVoiceSymbol(chord)))
        if (auto* mark = dynamic_cast<MarkIrreg*>(attribute)) {
            Irregular* tuplet = MarkIrregIrregRel::GetIrregular(mark);
            if (!tuplet) continue;
            // A tuplet with marks on three chords keeps its pairs while the first two are deleted.
            // With the third, the marks that are left all hang on this chord, and the tuplet is
            // forgotten.
            bool onlyHere = true;
            for (MarkIrreg* each : Children<MarkIrregIrregRel>(tuplet))
                onlyHere = onlyHere && VoiceSymbolAttributeRel::GetVoiceSymbol(
                                           AsVoiceSymbolAttribute(each)) == AsVoiceSymbol(chord);
            if (onlyHere) lists.ForgetPairsNaming(tuplet);
        }
    ChordSymbol* chordSymbol = chord->GetChordSymbol();
    // Starts true when there is a chord symbol and is turned off by another chord in it, by a stem
    // shared with another chord, or by a stem that holds none of this chord's notes.
    bool symbolGoes = chordSymbol != nullptr;
    if (chordSymbol)
        for (Chords* each : Children<ChordSymbolChordRel>(chordSymbol))
            symbolGoes = symbolGoes && each == chord;
    // Several notes usually share one stem, so each stem is collected once.
    std::vector<Stem*> stems;
    for (GenericNote* note : Children<ChordNoteRel>(chord)) {
        lists.ForgetPairsNaming(note);
        if (Stem* stem = StemNoteRel::GetStem(note);
            stem && std::find(stems.begin(), stems.end(), stem) == stems.end())
            stems.push_back(stem);
    }
    for (Stem* stem : stems) {
        bool onlyOurs = true;
        for (GenericNote* note : Children<StemNoteRel>(stem))
            onlyOurs = onlyOurs && ChordNoteRel::GetChord(note) == chord;
        // A stem that still carries another chord's note survives, and so do its beam and the
        // chord symbol it hangs in; their pairs must stay.
        if (!onlyOurs) {
            symbolGoes = false;
            continue;
        }
        lists.ForgetPairsNaming(stem);
        // The beam is forgotten even when it has other members, because it goes with an emptied
        // stem.
        for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem))
            if (auto* marker = dynamic_cast<BeamMarker*>(attribute))
                lists.ForgetPairsNaming(BeamBeamMarkerRel::GetBeam(marker));
    }
    // Any stem not collected above holds no note of this chord, so it outlives the chord and keeps
    // the symbol.
    if (chordSymbol)
        for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol))
            symbolGoes = symbolGoes && std::find(stems.begin(), stems.end(), stem) != stems.end();
    if (symbolGoes) lists.ForgetPairsNaming(chordSymbol);
}

// Dynamics and staff texts are both read through DinamicheElement, so both lists have to hold
// elements of that type. The result is null when the symbol is of another kind.
template <class Symbol> Symbol* StaffSymbolOf(ListElem* element) {
    return dynamic_cast<Symbol*>(
        static_cast<StaffMeasureSymbol*>(*static_cast<DinamicheElement*>(element)->GetCrd()));
}

} // namespace

void DeleteCutChord(GraphicPort* port, WindowSheet* sheet, Document* document, Chords* chord) {
    Check(chord != nullptr, "ch", kPendingCutModule, __LINE__);
    // This has to run before the first note goes: it reads the links that the deletion takes
    // apart, and a pair left behind would lead a later paste to a freed object.
    ForgetWhatTheChordFrees(chord);
    // The notes are taken first: the chord goes with its last one.
    std::vector<GenericNote*> notes;
    for (GenericNote* note : Children<ChordNoteRel>(chord))
        notes.push_back(note);
    // Without notes the loop below would never reach the step that removes the chord, so it is
    // removed directly.
    if (notes.empty()) {
        RemoveChordFromVoice(sheet, document, chord);
        return;
    }
    // True means that the chord is gone, so it must not be passed on again.
    for (GenericNote* note : notes)
        if (DeleteCutNote(port, sheet, document, chord, note)) return;
}

void FinishPendingCut(GraphicPort* port, WindowSheet* sheet, Document* document) {
    ClipboardLists& lists = ClipboardLists::Instance();
    // The kept velocities are looked up by note, so they are dropped before the notes they name
    // are deleted.
    lists.velocities.Clear();
    DeleteCutVoiceSymbols(port, sheet, document, lists.voiceSymbols);
    ForEachElementInPendingCut(lists.dynamics, [&](ListElem* element) {
        if (auto* dynamics = StaffSymbolOf<Dinamiche>(element)) DeleteDinamiche(sheet, document, dynamics);
    });
    ForEachElementInPendingCut(lists.staffTexts, [&](ListElem* element) {
        if (auto* text = StaffSymbolOf<MeasureStaffText>(element)) DeleteMeasureStaffText(sheet, text);
    });
    DeleteCutGraphicObjects(sheet, document);
    ForEachElementInPendingCut(lists.pageTexts, [&](ListElem* element) {
        DeletePageText(sheet, document, static_cast<PageTextElement*>(element)->GetPageText());
    });
    ForEachElementInPendingCut(lists.hairpins, [&](ListElem* element) {
        DeleteHairpin(sheet, static_cast<HairpinElement*>(element)->Get()->spanner);
    });
    ForEachElementInPendingCut(lists.slurs, [&](ListElem* element) {
        DeleteSlur(sheet, static_cast<SlurElement*>(element)->Get()->spanner);
    });
}

void FinishPendingCutOfWindow(WindowZuna* source) {
    Check(source != nullptr, "sourceWindow", kPendingCutModule, __LINE__);
    // The null sheet is passed on to every deletion that takes one; in DeleteCutNote it skips the
    // sheet's part in removing a chord symbol.
    FinishPendingCut(source->GetPort(), nullptr, source->GetDocument());
}
