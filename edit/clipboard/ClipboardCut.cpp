/*
 * Takes the marked material out of the score while the clipboard keeps the objects for a paste.
 * CutSelection ends an earlier cut, dissolves cross beams that would lose only some of their
 * members, and collects with the routine that copy uses. It then notes what the later steps must
 * know, detaches the material kind by kind, and lets stems and spacing follow. The detaching
 * functions take no list of their own: they read the clipboard lists, so they make sense only
 * after the collection.
 */
#include "edit/clipboard/ClipboardCut.h"
#include "edit/clipboard/PasteGraphicObjects.h"

#include "display/CrdElement.h"
#include "display/InsertionCaret.h"
#include "display/PageTextElement.h"
#include "display/RecordElement.h"
#include "display/SelectionIterator.h"
#include "display/VoiceSymbolElement.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/BeamSelections.h"
#include "edit/ClipboardLists.h"
#include "edit/DrawnObjectCache.h"
#include "edit/RegionSelections.h"
#include "edit/VoiceSymbolSelections.h"
#include "edit/clipboard/ClipboardCopy.h"
#include "edit/clipboard/CutVoiceSymbols.h"
#include "edit/delete/BeamDissolution.h"
#include "edit/delete/EditClear.h"
#include "edit/notes/BeamOperations.h"
#include "edit/notes/DynamicMarkVelocities.h"
#include "edit/notes/StemDirection.h"
#include "edit/notes/VoiceDuration.h"
#include "edit/notes/VoiceRespacing.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/PageText.h"
#include "model/marks/Slur.h"
#include "model/marks/SpannerAnchors.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/StaffMeasureSymbol.h"
#include "model/notes/Stem.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

// Tolerates a missing sheet, a null object and an object the sheet does not hold, so callers need
// not test for these. It touches the drawing only; the links in the score are undone separately.
void EraseInClipboardCut(WindowSheet* sheet, DrawPatch* object) {
    if (sheet && object && sheet->Contains(object)) sheet->Remove(object, true, true);
}

// Shared by dynamics and staff texts. A symbol is erased while it still hangs in its measure staff
// and is then unlinked. It is not deleted, because the clipboard element goes on referring to it.
void DetachStaffSymbols(WindowSheet* sheet, Selection& list) {
    for (ListElem* element : SelectionIterator(list)) {
        StaffMeasureSymbol* symbol = *static_cast<DinamicheElement*>(element)->GetCrd();
        if (!symbol) continue;
        EraseInClipboardCut(sheet, symbol);
        if (MeasureStaffMeasStaffSymRel::GetMeasureStaff(symbol)) MeasureStaffMeasStaffSymRel::Unlink(symbol);
    }
}

// Every anchor is erased, then leaves its measure staff, which the clipboard
// keeps for the paste; the spanner keeps its anchors.
template <class Rel, class Spanner> void DetachAnchors(WindowSheet* sheet, Spanner* spanner) {
    ClipboardLists& lists = ClipboardLists::Instance();
    const auto anchors = SpannerAnchors<Rel>::All(spanner);
    // Erasing is a pass of its own, so the spanner's anchors are all still linked to their measure
    // staves while any of them is being erased.
    for (auto* anchor : anchors)
        EraseInClipboardCut(sheet, anchor);
    for (auto* anchor : anchors) {
        MeasureStaff* home = MeasureStaffMeasStaffSymRel::GetMeasureStaff(anchor);
        if (!home) continue;
        // The home is noted before the unlinking, because afterwards the anchor can no longer tell
        // where it stood.
        lists.SetHomeMeasureStaff(anchor, home);
        MeasureStaffMeasStaffSymRel::Unlink(anchor);
    }
}

// Whether every member of the beam is selected: a stem when each of its
// notes is among the selected notes, a rest when it is among the selected
// chords and rests.
bool EveryMemberSelected(Beam* beam, const std::unordered_set<void*>& notes,
                         const std::unordered_set<void*>& symbols) {
    // One missing note is enough: a stem with two notes of which one is selected makes the whole
    // beam count as partly cut. A holder that is neither stem nor rest does not count against the
    // beam, and a beam without markers counts as fully selected.
    for (BeamMarker* marker : beam->Markers()) {
        BeamSymbol* holder = BeamSymbolAttributeRel::GetBeamSymbol(marker);
        if (auto* stem = dynamic_cast<Stem*>(holder)) {
            for (GenericNote* note : Children<StemNoteRel>(stem))
                if (!notes.count(note)) return false;
        } else if (auto* rest = dynamic_cast<Pause*>(holder)) {
            // The set holds the addresses of VoiceSymbol objects as void pointers. The rest must
            // be converted to that type before the lookup, since the address of a base part can
            // differ from that of the whole object and the set could not tell.
            if (!symbols.count(AsVoiceSymbol(rest))) return false;
        }
    }
    return true;
}

// The measures whose voices lose the clipboard's chords and rests, gathered
// before they leave: there the symbols after them sound earlier.
std::vector<Measure*> MeasuresLosingCutSymbols() {
    std::vector<Measure*> measures;
    for (ListElem* element : SelectionIterator(ClipboardLists::Instance().voiceSymbols)) {
        VoiceSymbol* symbol = static_cast<VoiceSymbolElement*>(element)->GetCrd()->GetVoiceSymbol();
        Measure* measure = symbol ? MeasureOfVoice(VoiceVoiceSymbolRel::par(symbol)) : nullptr;
        // Several symbols of one measure give one entry, so the measure is respaced once.
        if (measure && std::find(measures.begin(), measures.end(), measure) == measures.end())
            measures.push_back(measure);
    }
    return measures;
}

} // namespace

// Beams whose members are all selected are left whole and can go to the clipboard as they are.
// Only those that would be torn apart are dissolved. The document comes from the clipboard's
// source window, which must therefore be set before the call.
void DissolvePartlyCutCrossBeams(GraphicPort* port, WindowSheet* sheet, int16_t voice) {
    WindowZuna* window = ClipboardLists::Instance().sourceWindow;
    Document* document = window ? window->GetDocument() : nullptr;
    if (!document) return;
    SetCurrentNotePref(document, port);
    const DocStaffCrd everyStaff{nullptr, nullptr};
    Selection beams = SelectCrossBeams(everyStaff, voice);
    if (!beams.IsNotEmpty()) return;
    // Filled with GenericNote and VoiceSymbol pointers, the same types that EveryMemberSelected
    // looks up. The inner block ends both selections before any beam is changed, so just the
    // addresses remain.
    std::unordered_set<void*> notes, symbols;
    {
        Selection selectedNotes = SelectNotes(port, everyStaff, voice);
        for (ListElem* element : SelectionIterator(selectedNotes))
            notes.insert(static_cast<GenericNoteElement*>(element)->GetCrd()->GetGenericNote());
        Selection selectedSymbols = SelectVoiceSymbols(everyStaff, voice);
        for (ListElem* element : SelectionIterator(selectedSymbols))
            symbols.insert(static_cast<VoiceSymbolElement*>(element)->GetCrd()->GetVoiceSymbol());
    }
    // The beams are all judged before the first is dissolved, so the verdict on one does not
    // depend on what dissolving another did to the drawing.
    std::vector<Beam*> partly;
    for (ListElem* element : SelectionIterator(beams)) {
        Beam* beam = static_cast<BeamElement*>(element)->Get()->beam;
        if (beam && !EveryMemberSelected(beam, notes, symbols)) partly.push_back(beam);
    }
    for (Beam* beam : partly) {
        // The drawing is about to change: the next selection collects afresh.
        DrawnObjectCache::Flush();
        // The markers are read when the beam's turn comes, not while the list is made, and a beam
        // that has none by then is skipped. One marker is enough to name the beam to DissolveBeam.
        const std::vector<BeamMarker*> markers = beam->Markers();
        if (!markers.empty()) DissolveBeam(port, sheet, document, nullptr, markers.front(), false);
    }
    // The last beam dissolved has changed the drawing again, and CutSelection collects right after
    // this; it must not read the objects cached before.
    DrawnObjectCache::Flush();
}

void DetachCutDynamics(WindowSheet* sheet) {
    // The chords the cut marks governed sound at the velocity in force once they are gone.
    WindowZuna* window = ClipboardLists::Instance().sourceWindow;
    Document* document = window ? window->GetDocument() : nullptr;
    // The dynamics list can hold staff symbols that are not Dinamiche. The cast keeps those out of
    // the velocity bookkeeping, but they are detached with the others below.
    std::vector<Dinamiche*> marks;
    for (ListElem* element : SelectionIterator(ClipboardLists::Instance().dynamics))
        if (auto* mark = dynamic_cast<Dinamiche*>(
                static_cast<StaffMeasureSymbol*>(*static_cast<DinamicheElement*>(element)->GetCrd())))
            marks.push_back(mark);
    // What governs the chords must be remembered while the marks still stand in the score. After
    // the detaching, Follow compares against this state; in the other order there would be nothing
    // left to compare.
    const DynamicMarkVelocities::Governors before = DynamicMarkVelocities::RememberStavesOf(document, marks);
    DetachStaffSymbols(sheet, ClipboardLists::Instance().dynamics);
    DynamicMarkVelocities::Follow(document, before);
}

void DetachCutStaffTexts(WindowSheet* sheet) {
    DetachStaffSymbols(sheet, ClipboardLists::Instance().staffTexts);
}

// A text leaves the sheet and its page but is not destroyed. One that has no page is not unlinked
// a second time.
void DetachCutPageTexts(WindowSheet* sheet) {
    for (ListElem* element : SelectionIterator(ClipboardLists::Instance().pageTexts)) {
        PageText* text = static_cast<PageTextElement*>(element)->GetPageText();
        EraseInClipboardCut(sheet, text);
        if (PagePageTextRel::GetPage(text)) PagePageTextRel::Unlink(text);
    }
}

void DetachCutHairpins(WindowSheet* sheet) {
    // The relation named here picks out a hairpin's anchors; slurs go through the same steps with
    // their own relation.
    for (ListElem* element : SelectionIterator(ClipboardLists::Instance().hairpins))
        DetachAnchors<HairpinMarkHairpinRel>(sheet, static_cast<HairpinElement*>(element)->Get()->spanner);
}

void DetachCutSlurs(WindowSheet* sheet) {
    for (ListElem* element : SelectionIterator(ClipboardLists::Instance().slurs))
        DetachAnchors<SlurMarkSlurRel>(sheet, static_cast<SlurElement*>(element)->Get()->spanner);
}

// The window is used without a null test, unlike in CopySelection, and an edit step must already
// be open, because the earlier cut is ended inside it. The result is true when measures were
// respaced or stems turned. The stems are settled before the return expression, and respacing is
// its first operand, so neither result keeps the other step from running.
bool CutSelection(GraphicPort* port, int16_t voice, WindowZuna* window) {
    InstallClipboardHooks();
    ClipboardLists& lists = ClipboardLists::Instance();
    RemoveWindowControlPoints(window);
    ClearEditTargets();
    // An earlier cut of this window goes with this cut's step: its Undo gives
    // back the window's memory as it was, even when this cut takes nothing.
    EndPendingCutInOpenStep(window->GetDocument());
    // Set before the beams are dissolved and the dynamics detached, since both take their document
    // from the source window and not from an argument.
    lists.sourceWindow = window;
    lists.SetSource(window->GetPool());
    window->SetCutPending(true);
    lists.NoteCutStep();
    WindowSheet* sheet = window->GetSheet();
    // Cleared because the search for the first measure and staff only improves on what it finds
    // there.
    lists.firstCopiedDocStaff.docStaff = nullptr;
    lists.firstCopiedMeasure.measure = nullptr;
    lists.severalStaves = false;
    lists.pendingCut = true;
    if (WindowZuna* current = WindowZuna::instance)
        if (current->GetCaret()) current->GetCaret()->Hide(port);
    // Comes before the collection, so that the lists are built from the drawing as it stands once
    // the torn beams are gone.
    DissolvePartlyCutCrossBeams(port, sheet, voice);
    CollectClipboardSelection(voice);
    // This and the voices in use are recorded while the symbols are still in their voices. After
    // DetachCutVoiceSymbols a cut symbol no longer leads to its measure.
    const std::vector<Measure*> retimed = MeasuresLosingCutSymbols();
    const VoicesInUseBefore voicesBefore(window->GetDocument());
    DetachCutVoiceSymbols(port, sheet);
    DetachCutDynamics(sheet);
    DetachCutStaffTexts(sheet);
    DetachCutGraphicObjects(sheet);
    DetachCutPageTexts(sheet);
    DetachCutHairpins(sheet);
    DetachCutSlurs(sheet);
    // The cache was filled while the cut objects were still in the score, so it is dropped before
    // stems and spacing are worked out.
    DrawnObjectCache::Flush();
    // A voice emptied leaves the others of its measure staff alone or fewer.
    const bool turned = voicesBefore.StemsFollow(port);
    // The symbols after those that left stand where they stood, earlier in time.
    return RespaceRetimedMeasures(window->GetDocument(), port, sheet, retimed) || turned;
}
