/*
 * Builds a selection for one kind of symbol, flips a hidden state on each model object in it, then
 * takes the drawable that shows that object out of the sheet and puts it back. Stems are selected
 * in one query over the whole document, notes and rests in one query per staff, and tuplets
 * through their own selection. What gets filed again is often not the object that changed: a stem
 * or a note is shown by its chord symbol, a tuplet by its marks. The flip comes before the filing,
 * because the page draws whatever state it finds then.
 */
#include "edit/notes/HiddenToggles.h"

#include "display/CrdElement.h"
#include "display/ListElem.h"
#include "display/PageRefiling.h"
#include "display/Selection.h"
#include "display/SelectionIterator.h"
#include "display/VoiceSymbolElement.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/RegionSelections.h"
#include "edit/VoiceSymbolSelections.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/DocStaffCrd.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/coordinates/StemCrd.h"
#include "model/structure/coordinates/VoiceSymbolCrd.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/RelationRoles.h"

namespace {

// The hidden bit of a stem's direction code.
constexpr uint8_t kHiddenBit = 2;

// Takes the drawable out of the sheet without erasing and files it again on
// the page, which draws it in its new state.
void RefileInHiddenToggles(WindowSheet* sheet, Page* page, DrawPatch* drawable) {
    // A missing sheet, page or drawable skips only the filing; the callers have already flipped
    // the model state by then.
    if (!sheet || !page || !drawable) return;
    sheet->Remove(drawable, false, true);
    sheet->Insert(page, drawable, false);
}

// Calls the action with the document staff filter of each staff in turn.
template <class Action> void ForEachDocStaff(Action&& action) {
    Selection staves = SelectAllDocStaves();
    for (ListElem* element : SelectionIterator(staves))
        action(*static_cast<DocStaffElement*>(element)->GetCrd());
}

} // namespace

// The null staff in the filter stands for all staves, so this command needs no loop over them.
void ToggleHiddenStems(GraphicPort* port, WindowSheet* sheet, int16_t voice) {
    Selection stems = SelectStems(port, DocStaffCrd(EditRange::From().document, nullptr), voice);
    for (ListElem* element : SelectionIterator(stems)) {
        const StemCrd& crd = *static_cast<StemElement*>(element)->GetCrd();
        Stem* stem = crd.GetStem();
        ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(stem);
        // Whole and double-whole chords always keep a hidden stem.
        if (!chordSymbol || !NoteValue::HasStem(chordSymbol->GetValue())) continue;
        // Exclusive or changes only the hidden bit and leaves the rest of the direction code: 1
        // becomes 3, and a second toggle brings 3 back to 1.
        stem->SetDirection(static_cast<uint8_t>(stem->GetDirection() ^ kHiddenBit), port);
        RefileInHiddenToggles(sheet, crd.GetPage(), chordSymbol);
    }
    ClearRegionObjectCache();
}

void ToggleHiddenNotes(GraphicPort* port, WindowSheet* sheet, int16_t voice) {
    ForEachDocStaff([&](const DocStaffCrd& staff) {
        Selection notes = SelectNotes(port, staff, voice);
        for (ListElem* element : SelectionIterator(notes)) {
            const GenericNoteCrd& crd = *static_cast<GenericNoteElement*>(element)->GetCrd();
            auto* note = dynamic_cast<Note*>(crd.GetGenericNote());
            // The selection yields generic notes, and those that are not of class Note are passed
            // over unchanged.
            if (!note) continue;
            note->SetHidden(note->IsHidden() ? 0 : 1);
            // The chord symbol is filed again once for each of its selected notes, so three
            // selected notes in one chord file it three times.
            RefileInHiddenToggles(sheet, crd.StemCrd::GetPage(),
                                  ChordSymbolStemRel::GetChordSymbol(crd.GetStem()));
        }
    });
    ClearRegionObjectCache();
}

void ToggleHiddenRests(GraphicPort* port, WindowSheet* sheet, int16_t voice) {
    ForEachDocStaff([&](const DocStaffCrd& staff) {
        Selection rests = SelectRests(port, staff, voice);
        for (ListElem* element : SelectionIterator(rests)) {
            const VoiceSymbolCrd& crd = *static_cast<VoiceSymbolElement*>(element)->GetCrd();
            auto* rest = dynamic_cast<Pause*>(crd.GetVoiceSymbol());
            if (!rest) continue;
            rest->SetHidden(rest->IsHidden() ? 0 : 1);
            RefileInHiddenToggles(sheet, crd.GetPage(), rest);
            // The rest's attributes are drawables of their own, so filing the rest again does not
            // refresh them.
            RedrawVoiceSymbolAttributes(rest);
        }
    });
    ClearRegionObjectCache();
}

void ToggleHiddenTuplets(WindowSheet* sheet) {
    WindowZuna* window = EditRange::Window();
    // The tuplet elements are used here only for their object, so the page comes from the edit
    // window. Without a window the page is null: the tuplets still flip, but no mark is filed
    // again.
    Page* page = window ? window->GetPage() : nullptr;
    Selection tuplets = SelectTuplets();
    for (ListElem* element : SelectionIterator(tuplets)) {
        auto* tuplet = static_cast<Irregular*>(element->GetObject());
        tuplet->SetHidden(tuplet->IsHidden() ? 0 : 1);
        // The hidden state sits on the tuplet while its marks do the drawing, so every mark has to
        // be filed again after the one flip.
        for (MarkIrreg* mark : Children<MarkIrregIrregRel>(tuplet))
            RefileInHiddenToggles(sheet, page, mark);
    }
    ClearRegionObjectCache();
}
