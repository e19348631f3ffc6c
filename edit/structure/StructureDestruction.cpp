/*
 * Takes a score apart from the container down to the single symbol: a page hands over its systems,
 * a system its connections, staff entries and measures, a measure its symbols, measure staves and
 * time elements, a measure staff its symbols and voices. Notes, rests and spanners go through
 * their own deletion routines, which may remove more than the object they were given. For that
 * reason the walks run over lists collected beforehand, and several check an object's link to its
 * parent again before going on. Connection symbols travel upwards instead: they are gathered while
 * the connections go and settled in one call at the end.
 */
#include "edit/structure/StructureDestruction.h"

#include "display/ErasingPause.h"
#include "display/WindowSheet.h"
#include "edit/delete/MarkDeletion.h"
#include "edit/delete/NoteDeletion.h"
#include "edit/delete/RestDeletion.h"
#include "edit/delete/SpannerDeletion.h"
#include "edit/structure/StaffConnectionRuns.h"
#include "edit/structure/StaffRemoval.h"
#include "model/marks/Endings.h"
#include "model/marks/MarkEndings.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/PageText.h"
#include "model/marks/SimboliVari.h"
#include "model/notes/Arpeggio.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Coda.h"
#include "model/notes/CrossBeam.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/MarkUp.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/SoundEvent.h"
#include "model/notes/StaffMeasureSymbol.h"
#include "model/notes/Stem.h"
#include "model/notes/Time.h"
#include "model/notes/TimeElement.h"
#include "model/notes/VoiceSymbol.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/RelationCursors.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/GenericNoteSoundEventRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "platform/AssertFailed.h"

#include <vector>

namespace {

// Handed to each Check below, together with the text of the tested expression and the line.
constexpr const char* kStructureDestructionModule = "Zuna-Destroy";

// Takes one object off the window's sheet without freeing it. With a null sheet or a null object
// it does nothing, so callers can pass the result of a dynamic_cast straight in: a symbol that is
// no DrawPatch arrives here as null.
void EraseInStructureDestruction(WindowSheet* sheet, DrawPatch* object) {
    if (sheet && object) sheet->Remove(object, sheet->Contains(object), true);
}

// Out of the sheet and its system, its ends off their staves, then freed;
// returns the symbol it drew, whose reference the caller settles.
FontSymbol* TakeDownConnection(WindowSheet* sheet, System* system, Connection* connection) {
    // Read now because the connection is freed before the function returns; the caller still needs
    // the symbol to settle its reference.
    FontSymbol* symbol = connection->GetSymbol();
    EraseInStructureDestruction(sheet, connection);
    ConnSystemRel::Unlink(system, connection);
    // The ends are collected first since each turn unlinks one from the connection being walked.
    // An end may already be without a staff, so that link is tested, while its link to the
    // connection is undone in any case.
    for (ConnStaff* end : CollectChildren<ConnConnStaffRel>(connection)) {
        if (StaffConnStaffRel::GetStaff(end)) StaffConnStaffRel::Unlink(end);
        ConnConnStaffRel::Unlink(connection, end);
        delete end;
    }
    delete connection;
    return symbol;
}

// DestroySystem without settling the connections' symbols: they are added to `symbols`.
void DestroySystemKeepingSymbols(GraphicPort* port, WindowSheet* sheet, Document* document, System* system,
                                 std::vector<FontSymbol*>& symbols) {
    // The system must already be off its page; it is not unlinked here. On return it is freed, and
    // `symbols` has grown by one entry per connection, so two connections drawing the same symbol
    // add it twice.
    Check(system != nullptr, "_sys", kStructureDestructionModule, __LINE__);
    // Off its page the system cannot be drawn: its objects leave the sheet unpainted.
    const ErasingPause pause(sheet);
    // Connections go before the staff entries, so that their ends are taken off staves that still
    // exist.
    for (Connection* connection : CollectChildren<ConnSystemRel>(system))
        symbols.push_back(TakeDownConnection(sheet, system, connection));
    // The entry leaves the system and, if it has one, its staff group before it is destroyed, as
    // DestroyMultiStaff expects. The system is passed along separately because the entry is no
    // longer linked to it.
    for (MultiStaff* entry : CollectChildren<SystemStaffRel>(system)) {
        SystemStaffRel::Unlink(entry);
        if (entry->GetAllStaff()) AllMultiStaffRel::Unlink(entry);
        DestroyMultiStaff(port, sheet, document, entry, system);
    }
    // Measures come last, when the staff entries have gone with their music. What is still linked
    // to a measure then, such as endings, codas and time elements, goes with its contents.
    for (Measure* measure : CollectChildren<SystemMeasureRel>(system)) {
        SystemMeasureRel::Unlink(measure);
        DestroySystemMeasure(port, sheet, document, measure);
    }
    delete system;
}

// Compares the symbol's present measure with the one the walk started from, so a symbol that has
// since left that measure is told apart from one still waiting for its turn.
bool StillIn(Measure* measure, MeasureSymbol* symbol) {
    return MeasureMeasureSymbolRel::GetMeasure(symbol) == measure;
}

// Every note of the chord symbol goes with the note deletion, which takes the
// stems, chords, voices and the chord symbol with their last note. What is
// left without notes (stems, then the chord symbol) goes directly.
void DestroyChordSymbol(GraphicPort* port, WindowSheet* sheet, Document* document, ChordSymbol* chordSymbol) {
    // Remembered before the first deletion, as the yardstick for whether the chord symbol has
    // gone. A chord symbol that had no measure to begin with never meets the tests below and runs
    // through to the end.
    Measure* measure = MeasureMeasureSymbolRel::GetMeasure(chordSymbol);
    // The notes of all stems are gathered before any is deleted, because a stem goes with its last
    // note and would pull the walk from under itself. A GenericNote that is not a Note is left out
    // and is not deleted by this function.
    std::vector<Note*> notes;
    for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol))
        for (GenericNote* note : Children<StemNoteRel>(stem))
            if (auto* plain = dynamic_cast<Note*>(note)) notes.push_back(plain);
    bool gone = false;
    for (Note* note : notes) {
        // The chord symbol leaves its measure with its last note.
        if (measure && !StillIn(measure, chordSymbol)) {
            gone = true;
            break;
        }
        DeleteNote(port, sheet, document, note, 0, true);
    }
    // The loop tests before each note, so it cannot notice what the final one did. With two notes,
    // the second deletion may take the chord symbol with it after the loop's last test; this
    // second test then ends the function before the stems are walked.
    if (gone || (measure && !StillIn(measure, chordSymbol))) return;
    // From here on the chord symbol is still in place, or never had a measure. The order is stems,
    // then chords, then the symbol, as the symbol can only count as empty once its parts are gone.
    for (Stem* stem : CollectChildren<ChordSymbolStemRel>(chordSymbol))
        if (stem->IsEmpty()) DeleteStem(port, sheet, document, stem, true);
    for (Chords* chord : CollectChildren<ChordSymbolChordRel>(chordSymbol))
        if (chord->IsEmpty()) RemoveChordFromVoice(sheet, document, chord);
    // One that still holds something stays linked to its measure; when the whole measure is being
    // destroyed, the last pass of DestroyMeasureContents takes it.
    if (chordSymbol->IsEmpty()) {
        EraseInStructureDestruction(sheet, chordSymbol);
        if (MeasureMeasureSymbolRel::GetMeasure(chordSymbol)) MeasureMeasureSymbolRel::Unlink(chordSymbol);
        delete chordSymbol;
    }
}

// Deleting one mark removes the whole ending: the mark passed in is itself among those freed, so
// it must not be used after the call. A mark that belongs to no ending goes alone.
void DestroyEndingsOfMark(WindowSheet* sheet, MarkEndings* mark) {
    Endings* endings = EndingsMarkEndingsRel::GetEndings(mark);
    if (!endings) {
        EraseInStructureDestruction(sheet, mark);
        if (MeasureMeasureSymbolRel::GetMeasure(mark)) MeasureMeasureSymbolRel::Unlink(mark);
        delete mark;
        return;
    }
    // A copy of the list, needed because it is walked twice and the second walk unlinks its
    // members. All marks leave the sheet first, while the ending and its marks are still linked to
    // one another.
    const std::vector<MarkEndings*> marks = CollectChildren<EndingsMarkEndingsRel>(endings);
    for (MarkEndings* each : marks)
        EraseInStructureDestruction(sheet, each);
    // Each mark is taken off its own measure, which need not be the one the call started from. The
    // ending is freed only after the last mark has let go of it.
    for (MarkEndings* each : marks) {
        if (MeasureMeasureSymbolRel::GetMeasure(each)) MeasureMeasureSymbolRel::Unlink(each);
        EndingsMarkEndingsRel::Unlink(each);
        delete each;
    }
    delete endings;
}

// The measure's tempo, time-on and time-off marks with the events that hang
// on them.
void DestroyTimeElements(Measure* measure) {
    // Only a MarkUp has sound events to clear; the other time elements are just unlinked and
    // freed.
    for (TimeElement* element : CollectChildren<MeasureTimeElementRel>(measure)) {
        MeasureTimeElementRel::Unlink(measure, element);
        if (auto* markUp = dynamic_cast<MarkUp*>(element))
            for (SoundEvent* event : CollectChildren<MarkUpSoundEventRel>(markUp)) {
                MarkUpSoundEventRel::Unlink(markUp, event);
                // An event can hang on a note as well as on the mark. The note is not deleted
                // here, so it has to lose its link before the event is freed.
                if (GenericNote* note = GenericNoteSoundEventRel::GetGenericNote(event))
                    GenericNoteSoundEventRel::Unlink(note, event);
                delete event;
            }
        delete element;
    }
}

// The markers of a beam whose members are gone or no longer reach it.
void DropBeamMarkers(Beam* beam) {
    // A marker ties the beam to one member symbol. The link to the member may be gone already and
    // is tested; the link to the beam is then undone before the marker is freed.
    for (BeamMarker* marker : beam->Markers()) {
        if (BeamSymbol* owner = BeamSymbolAttributeRel::GetBeamSymbol(marker))
            BeamSymbolAttributeRel::Unlink(owner, marker);
        BeamBeamMarkerRel::Unlink(marker);
        delete marker;
    }
}

void DestroyMeasureContents(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure) {
    // One pass over the symbols collected first: each kind leaves the list
    // in its own deletion, and one deletion may take later ones with it.
    for (MeasureSymbol* symbol : CollectChildren<MeasureMeasureSymbolRel>(measure))
        if (StillIn(measure, symbol)) DestroyMeasureSymbol(port, sheet, document, symbol);
    // The measure staves follow the chord symbols, so the voices mostly have rests left to delete
    // by now, along with chords the first pass did not take.
    for (MeasureStaff* measureStaff : CollectChildren<MeasureMeasureStaffRel>(measure))
        DestroyMeasureStaff(port, sheet, document, measureStaff);
    // Whatever no deletion took (a damaged document) goes now, so that the
    // measure never keeps a symbol it no longer owns.
    for (MeasureSymbol* symbol : CollectChildren<MeasureMeasureSymbolRel>(measure)) {
        // DestroyMeasureSymbol leaves a cross beam alone while it has markers. If the voices'
        // deletion has not dissolved it either, its markers must be dropped here before the beam
        // is freed.
        if (auto* beam = dynamic_cast<CrossBeam*>(symbol)) DropBeamMarkers(beam);
        EraseInStructureDestruction(sheet, dynamic_cast<DrawPatch*>(symbol));
        MeasureMeasureSymbolRel::Unlink(symbol);
        delete symbol;
    }
    DestroyTimeElements(measure);
}

} // namespace

void DestroyPage(GraphicPort* port, WindowSheet* sheet, Document* document, Page* page) {
    // The page must already be out of the document; nothing here unlinks it.
    Check(page != nullptr, "_p", kStructureDestructionModule, __LINE__);
    // Off the document the page cannot be drawn: its objects leave the sheet unpainted.
    const ErasingPause pause(sheet);
    // The page's connections give their symbols' reference back together:
    // the document no longer sees any of them once the page is out.
    std::vector<FontSymbol*> symbols;
    // Each system leaves the page before it is destroyed, which is what
    // DestroySystemKeepingSymbols relies on. The symbols of all systems pile up in the one list.
    for (System* system : CollectChildren<PageSystemRel>(page)) {
        PageSystemRel::Unlink(page, system);
        DestroySystemKeepingSymbols(port, sheet, document, system, symbols);
    }
    ReleaseUnusedConnectionSymbols(document, symbols);
    // The page texts go while the erasing pause is still in force, since it lasts until the
    // function returns.
    for (PageText* text : CollectChildren<PagePageTextRel>(page))
        DeletePageText(sheet, document, text);
    delete page;
}

// The symbols are settled only after the system and its connections are freed, so these
// connections no longer count as users of a symbol. DestroyPage runs the same steps for several
// systems but settles once for all of them.
void DestroySystem(GraphicPort* port, WindowSheet* sheet, Document* document, System* system) {
    std::vector<FontSymbol*> symbols;
    DestroySystemKeepingSymbols(port, sheet, document, system, symbols);
    ReleaseUnusedConnectionSymbols(document, symbols);
}

// Does not walk the measure staves; it only undoes the link to the document, so the document staff
// must still be in the document when this is called.
void DestroyDocStaff(Document* document, DocStaff* docStaff) {
    Check(docStaff && document, "_ds && _d", kStructureDestructionModule, __LINE__);
    DocumentDocStaffRel::Unlink(docStaff);
    delete docStaff;
}

// The measure stays in its system while its contents and its own drawing are erased, and is
// unlinked only afterwards. No erasing pause is opened here, unlike in the destruction of a page
// or system.
void DestroyMeasure(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure) {
    Check(measure && document, "_m && _d", kStructureDestructionModule, __LINE__);
    DestroyMeasureContents(port, sheet, document, measure);
    EraseInStructureDestruction(sheet, measure);
    if (SystemMeasureRel::GetSystem(measure)) SystemMeasureRel::Unlink(measure);
    delete measure;
}

// Leaves the system link alone, where DestroyMeasure would undo it. DestroySystemKeepingSymbols
// unlinks the measure just before the call and holds the erasing pause around it.
void DestroySystemMeasure(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure) {
    Check(measure != nullptr, "_m", kStructureDestructionModule, __LINE__);
    DestroyMeasureContents(port, sheet, document, measure);
    EraseInStructureDestruction(sheet, measure);
    delete measure;
}

void DestroyMeasureStaff(GraphicPort* port, WindowSheet* sheet, Document* document,
                         MeasureStaff* measureStaff) {
    Check(measureStaff && document, "_ms && _d", kStructureDestructionModule, __LINE__);
    // Symbols attached to the staff go before its voices, and the measure staff leaves its
    // document staff only when both are done.
    for (StaffMeasureSymbol* symbol : CollectChildren<MeasureStaffMeasStaffSymRel>(measureStaff))
        // A spanner's deletion may have taken a later anchor of this staff with it.
        if (MeasureStaffMeasStaffSymRel::GetMeasureStaff(symbol) == measureStaff)
            DestroyStaffMeasureSymbol(sheet, document, symbol);
    for (Voice* voice : CollectChildren<MeasureStaffVoiceRel>(measureStaff))
        DestroyVoice(port, sheet, document, voice);
    DocMeasureStaffRel::Unlink(measureStaff);
    delete measureStaff;
}

void DestroyVoice(GraphicPort* port, WindowSheet* sheet, Document* document, Voice* voice) {
    // A voice leaves its measure staff with its last symbol; each symbol is
    // taken from the front until that happens.
    MeasureStaff* measureStaff = MeasureStaffVoiceRel::GetMeasureStaff(voice);
    // Works on the symbols present at the start. A symbol that is neither a rest nor a chord is
    // passed over and falls to the clean-up after the loop.
    for (VoiceSymbol* symbol : CollectChildren<VoiceVoiceSymbolRel>(voice)) {
        if (auto* rest = dynamic_cast<Pause*>(symbol)) {
            DeleteVoiceSymbol(port, sheet, document, rest, 0, true);
        } else if (auto* chord = dynamic_cast<Chords*>(symbol)) {
            // The notes are gathered first because the chord goes with its last one. A chord
            // without any Note is removed directly, provided it is empty.
            std::vector<Note*> notes;
            for (GenericNote* note : Children<ChordNoteRel>(chord))
                if (auto* plain = dynamic_cast<Note*>(note)) notes.push_back(plain);
            if (notes.empty() && chord->IsEmpty()) RemoveChordFromVoice(sheet, document, chord);
            for (Note* note : notes)
                DeleteNote(port, sheet, document, note, 0, true);
        }
        // Tested after each symbol, because the voice itself may just have gone. In a voice of one
        // rest and two chords the first two deletions leave it in place; the third takes it along,
        // and the function must end here rather than reach the clean-up.
        if (measureStaff && MeasureStaffVoiceRel::GetMeasureStaff(voice) != measureStaff) return;
    }
    // A voice without symbols, or with symbols no deletion took. (Grace
    // chords are chords: the loop above deletes their notes one by one.)
    if (measureStaff && MeasureStaffVoiceRel::GetMeasureStaff(voice) == measureStaff) {
        // The leftover symbols are only taken off the voice, not freed here; the voice can then be
        // unlinked and deleted.
        for (VoiceSymbol* symbol : CollectChildren<VoiceVoiceSymbolRel>(voice))
            VoiceVoiceSymbolRel::Unlink(symbol);
        MeasureStaffVoiceRel::Unlink(measureStaff, voice);
        delete voice;
    }
}

void DestroyStaffMeasureSymbol(WindowSheet* sheet, Document* document, StaffMeasureSymbol* symbol) {
    // The casts are tried in order and the first match decides. A branch that finds its spanner,
    // or a kind with its own deletion, returns at once, since the symbol is gone by then. An
    // anchor without a spanner matches its branch but does not return: it drops to the general
    // ending below and goes alone.
    Check(symbol != nullptr, "_sym", kStructureDestructionModule, __LINE__);
    if (auto* mark = dynamic_cast<MarkHairpin*>(symbol)) {
        if (Hairpin* hairpin = HairpinMarkHairpinRel::GetHairpin(mark)) return DeleteHairpin(sheet, hairpin);
    } else if (auto* mark = dynamic_cast<MarkSlur*>(symbol)) {
        if (Slur* slur = SlurMarkSlurRel::GetSlur(mark)) return DeleteSlur(sheet, slur);
    } else if (auto* mark = dynamic_cast<MarkOttava*>(symbol)) {
        if (Ottava* ottava = OttavaMarkOttavaRel::GetOttava(mark))
            return DeleteOttava(sheet, document, ottava);
    } else if (auto* text = dynamic_cast<MeasureStaffText*>(symbol)) {
        return DeleteMeasureStaffText(sheet, text);
    } else if (auto* mark = dynamic_cast<MarkTrillo*>(symbol)) {
        if (Trillo* trillo = TrilloMarkTrilloRel::GetTrillo(mark))
            return DeleteTrillo(sheet, document, trillo);
    } else if (auto* mark = dynamic_cast<MarkPedale*>(symbol)) {
        if (Pedale* pedale = PedaleMarkPedaleRel::GetPedale(mark)) return DeletePedale(sheet, pedale);
    } else if (auto* dynamics = dynamic_cast<Dinamiche*>(symbol)) {
        return DeleteDinamiche(sheet, document, dynamics);
    } else if (auto* arpeggio = dynamic_cast<Arpeggio*>(symbol)) {
        return DeleteArpeggio(sheet, document, arpeggio);
    } else if (auto* various = dynamic_cast<SimboliVari*>(symbol)) {
        return DeleteSimboliVari(sheet, document, various);
    }
    EraseInStructureDestruction(sheet, symbol);
    // The glyph is read from the symbol, so it has to be given back before the symbol is freed.
    if (FontSymbol* glyph = symbol->GetGlyph()) ReleaseFontSymbol(document, glyph);
    MeasureStaffMeasStaffSymRel::Unlink(symbol);
    delete symbol;
}

void DestroyMeasureSymbol(GraphicPort* port, WindowSheet* sheet, Document* document, MeasureSymbol* symbol) {
    // Chord symbols, endings and codas return through their own routines, which do the unlinking
    // and freeing; the lines at the end must not run for them.
    if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol))
        return DestroyChordSymbol(port, sheet, document, chordSymbol);
    if (auto* mark = dynamic_cast<MarkEndings*>(symbol)) return DestroyEndingsOfMark(sheet, mark);
    if (auto* coda = dynamic_cast<Coda*>(symbol)) return DeleteCoda(sheet, coda);
    // A beam across staves leaves its measure with the chords and rests it
    // joins (the beam's dissolution); one that joins nothing goes now.
    if (auto* beam = dynamic_cast<CrossBeam*>(symbol))
        if (!beam->Markers().empty()) return;
    // Reached by the remaining kinds and by a cross beam without markers. The cast is needed
    // because a MeasureSymbol is not necessarily something drawn; the measure link is tested
    // because the symbol may have none.
    EraseInStructureDestruction(sheet, dynamic_cast<DrawPatch*>(symbol));
    if (MeasureMeasureSymbolRel::GetMeasure(symbol)) MeasureMeasureSymbolRel::Unlink(symbol);
    delete symbol;
}

void DestroyConnection(WindowSheet* sheet, Document* document, System* system, Connection* connection) {
    // The connection is out of the system and freed before its symbol is settled, so it cannot
    // itself count as a remaining user.
    FontSymbol* symbol = TakeDownConnection(sheet, system, connection);
    ReleaseUnusedConnectionSymbols(document, {symbol});
}
