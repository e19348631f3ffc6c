/*
 * Turns the cached drawn objects of the marked area into ordered selections of chords, rests,
 * stems and notes. ForCachedSymbols hands chords and rests one by one to a visitor, which drops
 * those off the region's staves and passes the others to AddVoiceSymbolInOrder. There the voice
 * and staff filters apply, the coordinate is completed and the element is linked at its place in
 * score order. Stems, rests and notes are picked out of that ordered list and appended, so they
 * need no sorting of their own. The results depend on the edit range and the drawn-object cache as
 * they stand at the call, not on the arguments alone.
 */
#include "edit/VoiceSymbolSelections.h"

#include "display/CrdElement.h"
#include "display/DrawPatchElement.h"
#include "display/SelectionIterator.h"
#include "display/VoiceSymbolElement.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/RegionSelections.h"
#include "edit/SymbolAtPoint.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "port/GraphicPort.h"
#include "store/TrackedAllocation.h"

namespace {
constexpr const char* kVoiceSymbolSelectionsFile = "ZunaSelect";

// A blank coordinate for one symbol. The caller sets the symbol, and AddVoiceSymbolInOrder derives
// the path and the voice from it, so nothing carries over from the symbol before.
VoiceSymbolCrd EmptySymbolCrdInVoiceSymbolSelections() {
    return VoiceSymbolCrd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The position of a document staff in its document (a large value for none).
int DocStaffIndexInVoiceSymbolSelections(Document* document, DocStaff* docStaff) {
    // Counts from 0 along the document's staves. A staff that is not found, or a null document,
    // ends at INT32_MAX and therefore sorts behind the staves that are found; two such staves
    // compare as equal.
    int index = 0;
    if (document)
        for (DocStaff* each : Children<DocumentDocStaffRel>(document)) {
            if (each == docStaff) return index;
            ++index;
        }
    return INT32_MAX;
}

// Whether `a` comes before `b` in their common voice.
bool EarlierInVoice(Voice* voice, VoiceSymbol* a, VoiceSymbol* b) {
    // Whichever of the two turns up first decides, so the voice's own order is the authority and
    // no time is compared. When a and b are the same symbol the first test answers true. When the
    // voice holds neither, the answer is false.
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
        if (symbol == a) return true;
        if (symbol == b) return false;
    }
    return false;
}

// Score order of two selected symbols: measure number, document staff, voice
// number, order in the voice.
bool Precedes(VoiceSymbolElement* a, VoiceSymbolElement* b) {
    // A key decides only when the keys before it tie: measure 3 on the fifth staff comes before
    // measure 4 on the first. Both coordinates must already name a measure, and both elements a
    // voice, since these are used without a null test.
    const VoiceSymbolCrd& ca = *a->GetCrd();
    const VoiceSymbolCrd& cb = *b->GetCrd();
    const int16_t ma = ca.GetMeasure()->GetNumber(), mb = cb.GetMeasure()->GetNumber();
    if (ma != mb) return ma < mb;
    // The pointers are compared first, so the staves are counted through only when the two symbols
    // really stand on different ones.
    if (ca.docStaff != cb.docStaff)
        return DocStaffIndexInVoiceSymbolSelections(ca.document, ca.docStaff) <
               DocStaffIndexInVoiceSymbolSelections(cb.document, cb.docStaff);
    const uint16_t va = a->GetVoice()->GetNumber(), vb = b->GetVoice()->GetNumber();
    if (va != vb) return va < vb;
    // Two voices can tie on measure number, staff and voice number and still be different objects.
    // Neither then precedes the other, because the search below needs one voice that holds both
    // symbols.
    if (a->GetVoice() != b->GetVoice()) return false;
    return EarlierInVoice(a->GetVoice(), ca.GetVoiceSymbol(), cb.GetVoiceSymbol());
}

// Each chord or rest of the cached drawn objects, each chord of a chord symbol in its order.
template <class Visit> void ForCachedSymbols(Visit visit) {
    // A chord symbol is one drawn object but can own several chords, so it is opened up here and
    // the visitor judges each chord by itself, with its own voice and staff. Objects that are
    // neither chord symbols nor rests fall through both casts and are passed over.
    Selection cache = CachedDrawnObjects();
    for (ListElem* element : SelectionIterator(cache)) {
        DrawPatch* object = static_cast<DrawPatchElement*>(element)->GetDrawPatch();
        if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(object)) {
            for (Chords* chord : Children<ChordSymbolChordRel>(chordSymbol))
                visit(static_cast<VoiceSymbol*>(chord));
        } else if (auto* rest = dynamic_cast<Pause*>(object)) {
            visit(static_cast<VoiceSymbol*>(rest));
        }
    }
}
} // namespace

// Climbs from the symbol to its voice, its measure staff and its document staff, then looks for
// that staff among those of the region. The region's staves are collected anew on every call, so a
// loop over many symbols pays for that each time.
bool IsOnSelectedStaff(VoiceSymbol* symbol) {
    Voice* voice = VoiceVoiceSymbolRel::par(symbol);
    MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    DocStaff* docStaff = measureStaff ? DocMeasureStaffRel::GetDocStaff(measureStaff) : nullptr;
    // A break anywhere in the climb ends here: the symbol must be linked into a voice whose
    // measure staff belongs to a document staff.
    Check(docStaff != nullptr, "ds", kVoiceSymbolSelectionsFile, __LINE__);
    Selection staves = SelectStavesInRegion();
    for (ListElem* element : SelectionIterator(staves))
        if (static_cast<DocStaffElement*>(element)->GetCrd()->docStaff == docStaff) return true;
    return false;
}

// Walks back from the end and links the element behind the first one it does not precede. With
// measures 1, 3 and 5 in the list, an element of measure 4 passes 5, stops at 3 and is linked
// after it. The list must already be in score order, or the walk stops too early. Elements of
// different voices that tie on all keys keep the order in which they came.
void InsertVoiceSymbolInOrder(Selection& selection, VoiceSymbolElement* element) {
    SelectionIterator walk(selection);
    while (ListElem* each = walk.Previous())
        if (!Precedes(element, static_cast<VoiceSymbolElement*>(each))) {
            selection.InsertAfter(element, each);
            return;
        }
    // Reached when the list is empty or the element precedes everything in it; the null neighbour
    // stands for the head of the list.
    selection.InsertAfter(element, nullptr);
}

// Only the symbol has to be set in the coordinate on entry. Each of the three early returns leaves
// both the coordinate and the selection as they were, so a rejected symbol leaves no half-filled
// path behind.
void AddVoiceSymbolInOrder(VoiceSymbolCrd& crd, const DocStaffCrd& filter, int16_t voice,
                           Selection& selection) {
    VoiceSymbol* symbol = crd.GetVoiceSymbol();
    Voice* owner = VoiceVoiceSymbolRel::par(symbol);
    MeasureStaff* measureStaff = owner ? MeasureStaffVoiceRel::GetMeasureStaff(owner) : nullptr;
    if (!measureStaff) return;
    // The voice number counts only while the range is limited to one voice. With voice 2 asked
    // for, a symbol of voice 1 is dropped here unless the range takes all voices.
    if (owner->GetNumber() != uint16_t(voice) && !EditRange::AllVoices()) return;
    // A filter without a document staff lets every staff through; SelectVoiceSymbolsOfMeasure
    // relies on this.
    if (filter.docStaff && filter.docStaff != DocMeasureStaffRel::GetDocStaff(measureStaff)) return;
    // The path and the voice go in before the element is inserted, because Precedes reads the
    // measure, the staff and the voice back out of it.
    FillMeasureStaffPath(crd, measureStaff);
    crd.SetVoice(owner);
    InsertVoiceSymbolInOrder(
        selection, TrackedCreate<VoiceSymbolElement>(kVoiceSymbolSelectionsFile, __LINE__, crd, owner));
}

// The region's staves are tested before a coordinate is built; the filter and the voice are tested
// afterwards in AddVoiceSymbolInOrder. A symbol has to pass both stages.
Selection SelectVoiceSymbols(const DocStaffCrd& filter, int16_t voice) {
    Selection result;
    ForCachedSymbols([&](VoiceSymbol* symbol) {
        if (!IsOnSelectedStaff(symbol)) return;
        VoiceSymbolCrd crd = EmptySymbolCrdInVoiceSymbolSelections();
        crd.SetVoiceSymbol(symbol);
        AddVoiceSymbolInOrder(crd, filter, voice, result);
    });
    return result;
}

Selection SelectVoiceSymbolsOfMeasure(const MeasureCrd& measure, int16_t voice) {
    Selection result;
    // Names no staff, so the filter is open and the measure alone narrows the choice.
    const DocStaffCrd open(nullptr, nullptr);
    ForCachedSymbols([&](VoiceSymbol* symbol) {
        Measure* own = nullptr;
        // A chord finds its measure through the chord symbol that owns it, a rest through its
        // voice and measure staff. A missing link on the way gives no measure, which does not
        // match a measure that is named.
        if (auto* chord = dynamic_cast<Chords*>(symbol)) {
            ChordSymbol* chordSymbol = ChordSymbolChordRel::GetChordSymbol(chord);
            own = chordSymbol ? MeasureMeasureSymbolRel::GetMeasure(chordSymbol) : nullptr;
        } else {
            Voice* owner = VoiceVoiceSymbolRel::par(symbol);
            MeasureStaff* measureStaff = owner ? MeasureStaffVoiceRel::GetMeasureStaff(owner) : nullptr;
            own = measureStaff ? DocMeasureStaffRel::GetMeasure(measureStaff) : nullptr;
        }
        // The measure is compared by identity, not by number, and before the staff test, which is
        // the costlier of the two.
        if (own != measure.GetMeasure() || !IsOnSelectedStaff(symbol)) return;
        VoiceSymbolCrd crd = EmptySymbolCrdInVoiceSymbolSelections();
        crd.SetVoiceSymbol(symbol);
        AddVoiceSymbolInOrder(crd, open, voice, result);
    });
    return result;
}

// Works from the selected chords and does not test the stem's own position; the port is not used.
Selection SelectStems(GraphicPort*, const DocStaffCrd& filter, int16_t voice) {
    Selection result;
    Selection symbols = SelectVoiceSymbols(filter, voice);
    for (ListElem* element : SelectionIterator(symbols)) {
        const VoiceSymbolCrd& crd = *static_cast<VoiceSymbolElement*>(element)->GetCrd();
        auto* chord = dynamic_cast<Chords*>(crd.GetVoiceSymbol());
        if (!chord) continue;
        // A chord's stem is the stem of its first note.
        GenericNote* first = Children<ChordNoteRel>(chord).Next();
        // A chord in the score must have at least one note, and that note a stem; both are checked
        // because the coordinate below is built from them.
        Check(first != nullptr, "note", kVoiceSymbolSelectionsFile, __LINE__);
        Stem* stem = StemNoteRel::GetStem(first);
        Check(stem != nullptr, "(Stem*)stemCrd", kVoiceSymbolSelectionsFile, __LINE__);
        // Chords of one chord symbol can share a stem, so the stems taken so far are searched
        // first. Two selected chords on one stem give one element, at the place of the earlier
        // chord.
        bool taken = false;
        for (ListElem* each : SelectionIterator(result))
            taken = taken || static_cast<StemElement*>(each)->GetCrd()->GetStem() == stem;
        if (taken) continue;
        StemCrd stemCrd(crd.document, crd.GetPage(), crd.GetSystem(), crd.GetMeasure(),
                        ChordSymbolStemRel::GetChordSymbol(stem), stem);
        result.Add(TrackedCreate<StemElement>(kVoiceSymbolSelectionsFile, __LINE__, stemCrd));
    }
    return result;
}

// Keeps the rests of the ordered list and gives them new elements with the same coordinate and
// voice, so the result does not depend on the working list. The port is not used.
Selection SelectRests(GraphicPort*, const DocStaffCrd& filter, int16_t voice) {
    Selection result;
    Selection symbols = SelectVoiceSymbols(filter, voice);
    for (ListElem* element : SelectionIterator(symbols)) {
        auto* symbolElement = static_cast<VoiceSymbolElement*>(element);
        if (!dynamic_cast<Pause*>(symbolElement->GetCrd()->GetVoiceSymbol())) continue;
        result.Add(TrackedCreate<VoiceSymbolElement>(kVoiceSymbolSelectionsFile, __LINE__,
                                                     *symbolElement->GetCrd(), symbolElement->GetVoice()));
    }
    return result;
}

// Tests the notes of the selected chords one by one against the marked region, so a chord can be
// selected while only some of its notes are.
Selection SelectNotes(GraphicPort* port, const DocStaffCrd& filter, int16_t voice) {
    Selection result;
    WRegion* region = EditRange::Region();
    Selection symbols = SelectVoiceSymbols(filter, voice);
    for (ListElem* element : SelectionIterator(symbols)) {
        const VoiceSymbolCrd& crd = *static_cast<VoiceSymbolElement*>(element)->GetCrd();
        auto* chord = dynamic_cast<Chords*>(crd.GetVoiceSymbol());
        if (!chord) continue;
        for (GenericNote* generic : Children<ChordNoteRel>(chord)) {
            Stem* stem = StemNoteRel::GetStem(generic);
            Check(stem != nullptr, "stem", kVoiceSymbolSelectionsFile, __LINE__);
            ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(stem);
            Check(chordSymbol != nullptr, "c_sym", kVoiceSymbolSelectionsFile, __LINE__);
            auto* note = dynamic_cast<Note*>(generic);
            Staff* staff = note ? note->GetStaff() : nullptr;
            // A generic note that is not a Note has no staff here and is passed over, as is a Note
            // without one. Without a port or a region no note can be tested, and the result stays
            // empty.
            if (!staff || !port || !region) continue;
            GenericNoteCrd noteCrd(crd.document, crd.GetPage(), crd.GetSystem(), crd.GetMeasure(),
                                   chordSymbol, crd.docStaff, staff, chord, crd.GetMeasureStaff(),
                                   crd.GetVoice(), stem, generic);
            const Rect bounds = stem->GetBounds(port, noteCrd);
            // Half a line space is the height of one step on the staff.
            const int32_t half = staff->GetLineSpace() / 2;
            // Steps count upwards from 1 while y grows downwards, so each step is subtracted; the
            // system's top turns the staff's bottom into a page position. With a line space of 8,
            // half is 4: step 1 lies 2 units above the staff's bottom, step 3 lies 2 * 4 + 2 = 10
            // above it.
            const int32_t y =
                staff->GetBottom() + crd.GetSystem()->GetTop() - (note->GetStep() - 1) * half - half / 2;
            // On the head's side of the stem: the left edge of the stem's
            // bounds, or, for a head right of its stem, a quarter line space
            // inside their right edge, which is the first unit past them. An
            // area marked over the chord's bounds (a click on the chord) holds
            // the point at every zoom, as it holds the left edge.
            const int32_t x = (note->GetSide() == Note::kLeftOfStem ? bounds.left : bounds.right - half / 2) +
                              crd.GetPage()->GetLeftMargin();
            // The marked region is kept in page units at a zero origin, so the port's origin and
            // device offset are set to zero for the test. With the window's scroll position left
            // in, the same click could miss the note. Both are put back straight after the test,
            // before anything else uses the port.
            const Point origin = port->GetOrigin();
            const Point offset = port->GetDeviceOffset();
            port->SetOrigin(0, 0);
            port->SetDeviceOffset(0, 0);
            Point point{x, y};
            const bool inside = port->PointInRegion(region, &point);
            port->SetOrigin(origin.h, origin.v);
            port->SetDeviceOffset(offset.h, offset.v);
            if (inside)
                result.Add(TrackedCreate<GenericNoteElement>(kVoiceSymbolSelectionsFile, __LINE__, noteCrd));
        }
    }
    return result;
}

// The selection is complete before the cache is cleared, and the notes are then read from its
// elements, so clearing costs nothing of the result. The vector holds plain pointers and owns no
// note: once the command destroys a note, its entry must not be used again.
std::vector<Note*> SelectedNotesOf(GraphicPort* port, const DocStaffCrd& filter, int16_t voice) {
    Selection selected = SelectNotes(port, filter, voice);
    ClearRegionObjectCache();
    std::vector<Note*> notes;
    for (ListElem* element : SelectionIterator(selected))
        if (auto* note = dynamic_cast<Note*>(static_cast<GenericNoteElement*>(element)->GetCrd()->note))
            notes.push_back(note);
    return notes;
}
