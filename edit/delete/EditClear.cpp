/*
 * Runs the clear command on a score window. Selected graphic objects and the slurs and tuplets
 * with a selected handle go first; then the objects drawn in the selection area are collected into
 * lists by kind and deleted. The measures that lose a chord or rest and the voices in use are
 * recorded between collecting and deleting, because the deletion destroys what they are read from.
 * Those records then drive the respacing and the stem update.
 */
#include "edit/delete/EditClear.h"
#include "edit/delete/GraphicObjectDeletion.h"
#include "platform/HookSlots.h"

#include "display/DrawPatchElement.h"
#include "display/InsertionCaret.h"
#include "display/ListElem.h"
#include "display/Selection.h"
#include "display/SelectionIterator.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "display/handles/IrregularCP.h"
#include "display/handles/SlurAllCP.h"
#include "edit/DrawnObjectCache.h"
#include "edit/ToolbarState.h"
#include "edit/delete/ClefDeletion.h"
#include "edit/delete/MarkDeletion.h"
#include "edit/delete/NoteDeletion.h"
#include "edit/delete/RestDeletion.h"
#include "edit/delete/SpannerDeletion.h"
#include "edit/notes/StemDirection.h"
#include "edit/notes/VoiceDuration.h"
#include "edit/notes/VoiceRespacing.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/PageText.h"
#include "model/marks/Slur.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/GraphicPort.h"
#include "port/WinPort.h"

#include <algorithm>

namespace {

void (*gClearEditTargets)() = nullptr;
// The check reads the pointer when it is called, not when it is registered, so a function
// installed later still counts.
[[maybe_unused]] const bool kSlotInEditClear =
    HookSlots::Register("clear edit targets", [] { return gClearEditTargets != nullptr; });

// The first handle set of a slur or tuplet with a selected handle; null when none.
ControlPoint* FirstSelectedSet(WindowZuna* window) {
    ControlPoint* found = nullptr;
    WindowZuna::ControlPointRing::ForEach(window->GetControlPoints(), [&found](ControlPoint* handle) {
        // The walk is not stopped at a match; once one is found the remaining calls return at
        // once, so the first handle wins.
        if (found || !handle->IsSelected()) return;
        if (dynamic_cast<IrregularCP*>(handle) || dynamic_cast<SlurAllCP*>(handle)) found = handle;
    });
    return found;
}

// Drops null pointers and repeats and keeps the order of first insertion, so callers can pass the
// result of a relation lookup directly.
template <class T> void AddOnce(std::vector<T*>& list, T* object) {
    if (object && std::find(list.begin(), list.end(), object) == list.end()) list.push_back(object);
}

// A symbol that belongs to no voice is refused even when all voices are wanted.
bool InVoice(VoiceSymbol* symbol, int16_t voice, bool allVoices) {
    Voice* own = VoiceVoiceSymbolRel::par(symbol);
    return own && (allVoices || own->GetNumber() == static_cast<uint16_t>(voice));
}

// The measures whose voices lose a chord or a rest to the deletion of the
// lists, gathered before it: there the later symbols sound earlier. A chord
// loses its place in its voice when every note of it goes.
std::vector<Measure*> MeasuresLosingVoiceSymbols(const ClearSelectionLists& lists) {
    std::vector<Measure*> measures;
    const auto add = [&measures](VoiceSymbol* symbol) {
        // AddOnce drops a null measure, and two chords lost from one measure list it once.
        AddOnce(measures, MeasureOfVoice(VoiceVoiceSymbolRel::par(symbol)));
    };
    for (Note* note : lists.notes) {
        Chords* chord = ChordNoteRel::GetChord(note);
        if (!chord) continue;
        // With three notes in a chord and two of them in the list, the third clears the flag and
        // the measure is not added for this chord; with all three listed it is.
        bool emptied = true;
        for (GenericNote* other : Children<ChordNoteRel>(chord))
            if (std::find(lists.notes.begin(), lists.notes.end(), other) == lists.notes.end())
                emptied = false;
        if (emptied) add(AsVoiceSymbol(chord));
    }
    for (Pause* rest : lists.rests)
        add(AsVoiceSymbol(rest));
    return measures;
}

} // namespace

void InstallClearEditTargets(void (*clearEditTargets)()) {
    gClearEditTargets = clearEditTargets;
}

void ClearEditTargets() {
    if (gClearEditTargets) gClearEditTargets();
}

void DeleteSelectedHandleObjects(WindowZuna* window) {
    // The ring is read afresh after each deletion: a symbol's destructor
    // takes every handle bound to it out of the window.
    while (ControlPoint* handle = FirstSelectedSet(window)) {
        if (auto* tuplet = dynamic_cast<IrregularCP*>(handle)) {
            Irregular* symbol = tuplet->GetIrregular();
            // The handle goes even when it has no symbol, otherwise the loop would find the same
            // selected handle again and never end. The symbol is read beforehand, while the handle
            // is still in the window.
            window->RemoveControlPoint(handle);
            if (symbol) DeleteIrregular(window->GetSheet(), symbol);
        } else {
            // The static cast holds because FirstSelectedSet returns only the two handle kinds,
            // and the other one was ruled out above.
            Slur* slur = static_cast<SlurAllCP*>(handle)->GetSlur();
            window->RemoveControlPoint(handle);
            if (slur) DeleteSlur(window->GetSheet(), slur);
        }
    }
}

void RemoveWindowControlPoints(WindowZuna* window) {
    window->RemoveAllControlPoints();
}

bool DeleteSelectionByKind(GraphicPort* port, WindowSheet* sheet, Document* document,
                           const ClearSelectionLists& lists, int16_t voice, bool allVoices) {
    // Notes, rests, clefs, dynamics and texts are deleted straight from the lists, so each may
    // stand there only once; CollectClearSelection ensures this with AddOnce.
    for (Note* note : lists.notes)
        DeleteNote(port, sheet, document, note, voice, allVoices);
    for (Pause* rest : lists.rests)
        DeleteVoiceSymbol(port, sheet, document, rest, voice, allVoices);
    FlushPendingRedraws();
    bool clefGone = false;
    for (MovingClaf* clef : lists.clefChanges) {
        DeleteClaf(port, sheet, document, clef);
        clefGone = true;
    }
    FlushPendingRedraws();
    for (Dinamiche* dynamics : lists.dynamics)
        DeleteDinamiche(sheet, document, dynamics);
    FlushPendingRedraws();
    for (MeasureStaffText* text : lists.staffTexts)
        DeleteMeasureStaffText(sheet, text);
    FlushPendingRedraws();
    // Repeats are dropped before the first deletion, because a second DeleteHairpin on the same
    // pointer would act on a destroyed object. The slurs below are treated the same way.
    std::vector<Hairpin*> hairpins;
    for (Hairpin* hairpin : lists.hairpins)
        AddOnce(hairpins, hairpin);
    for (Hairpin* hairpin : hairpins)
        DeleteHairpin(sheet, hairpin);
    FlushPendingRedraws();
    std::vector<Slur*> slurs;
    for (Slur* slur : lists.slurs)
        AddOnce(slurs, slur);
    for (Slur* slur : slurs)
        DeleteSlur(sheet, slur);
    FlushPendingRedraws();
    for (PageText* text : lists.pageTexts)
        DeletePageText(sheet, document, text);
    FlushPendingRedraws();
    return clefGone;
}

// Only gathers pointers and deletes nothing, so the lists stay valid until the first deletion.
ClearSelectionLists CollectClearSelection(GraphicPort* port, WindowSheet* sheet, int16_t voice) {
    ClearSelectionLists lists;
    Selection& drawn = DrawnObjectCache::InSelectionArea(port, sheet);
    const bool allVoices = ToolbarState::AllVoicesShown();
    WRegion* area = port ? port->GetSelection() : nullptr;
    SelectionIterator cursor(drawn);
    for (ListElem* element : cursor) {
        DrawPatch* patch = static_cast<DrawPatchElement*>(element)->GetDrawPatch();
        if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(patch)) {
            // The voice is tested for each chord, not for the symbol, as one chord symbol can hold
            // chords of different voices.
            for (Chords* chord : Children<ChordSymbolChordRel>(chordSymbol))
                if (InVoice(AsVoiceSymbol(chord), voice, allVoices))
                    for (GenericNote* generic : Children<ChordNoteRel>(chord)) {
                        // Only the notes whose heads lie in the area.
                        auto* note = dynamic_cast<Note*>(generic);
                        if (note && chordSymbol->HeadInRegion(port, note, area)) AddOnce(lists.notes, note);
                    }
        } else if (auto* rest = dynamic_cast<Pause*>(patch)) {
            if (InVoice(AsVoiceSymbol(rest), voice, allVoices)) AddOnce(lists.rests, rest);
        } else if (auto* clef = dynamic_cast<MovingClaf*>(patch)) {
            AddOnce(lists.clefChanges, clef);
        } else if (auto* dynamics = dynamic_cast<Dinamiche*>(patch)) {
            AddOnce(lists.dynamics, dynamics);
        } else if (auto* text = dynamic_cast<MeasureStaffText*>(patch)) {
            AddOnce(lists.staffTexts, text);
        } else if (auto* hairpinMark = dynamic_cast<MarkHairpin*>(patch)) {
            // What is drawn is a mark, but what gets deleted is the hairpin behind it. Two marks
            // of one hairpin add it once, and a mark without a hairpin adds nothing. Slurs work
            // alike.
            AddOnce(lists.hairpins, HairpinMarkHairpinRel::GetHairpin(hairpinMark));
        } else if (auto* slurMark = dynamic_cast<MarkSlur*>(patch)) {
            AddOnce(lists.slurs, SlurMarkSlurRel::GetSlur(slurMark));
        } else if (auto* pageText = dynamic_cast<PageText*>(patch)) {
            AddOnce(lists.pageTexts, pageText);
        }
    }
    FlushPendingRedraws();
    return lists;
}

bool EditClear(WindowZuna* window, int16_t voice) {
    GraphicPort* port = window->GetPort();
    if (InsertionCaret* caret = window->GetCaret()) caret->Hide(port);
    DeleteSelectedGraphics(window);
    // Must precede the removal of all handles, since the selected handles are what tells which
    // slurs and tuplets to delete.
    DeleteSelectedHandleObjects(window);
    RemoveWindowControlPoints(window);
    ClearEditTargets();
    FlushPendingRedraws();
    // Collected after the deletions above, so that the lists do not name a slur or tuplet already
    // destroyed there.
    const ClearSelectionLists lists = CollectClearSelection(port, window->GetSheet(), voice);
    const std::vector<Measure*> retimed = MeasuresLosingVoiceSymbols(lists);
    const VoicesInUseBefore voicesBefore(window->GetDocument());
    const bool clefGone = DeleteSelectionByKind(port, window->GetSheet(), window->GetDocument(), lists, voice,
                                                ToolbarState::AllVoicesShown());
    // The symbols after those that went now sound earlier but still stand
    // where they stood: with automatic spacing their measures are laid out
    // by time again.
    const bool respaced = RespaceRetimedMeasures(window->GetDocument(), port, window->GetSheet(), retimed);
    // A voice emptied leaves the others of its measure staff alone or fewer.
    const bool turned = voicesBefore.StemsFollow(port);
    // The respacing and the stem update ran in statements of their own, so the short-circuit here
    // cannot skip either.
    return clefGone || respaced || turned;
}
