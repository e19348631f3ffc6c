#pragma once

#include "display/ObjList.h"
#include "display/WindowSheet.h"
#include "edit/SpannerAnchorFit.h"
#include "model/marks/SpannerAnchors.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/RestHoldsNoMusic.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"

// The anchor chain of a spanning symbol on one document staff (relation Rel),
// as its drags change it: an end that passes a bar line takes a new anchor in
// the neighbouring measure staff of the same document staff (across system
// and page breaks), or gives up the anchor it leaves; the chain is then laid
// by the rule of the symbol's anchors (SpannerAnchorFit). A dropped anchor is
// destroyed inside the drag's edit step, so that Undo brings it back and the
// document keeps no anchor outside its chain. The chain is never emptied.
template <class Rel> struct AnchorChain {
    using Symbol = typename SpannerAnchors<Rel>::Symbol;
    using Anchor = typename SpannerAnchors<Rel>::Anchor;

    static Anchor* First(Symbol* symbol, const char* file) {
        return SpannerAnchors<Rel>::First(symbol, file);
    }
    static Anchor* Last(Symbol* symbol, const char* file) { return SpannerAnchors<Rel>::Last(symbol, file); }
    static MeasureStaff* CellOf(Anchor* anchor) {
        return MeasureStaffMeasStaffSymRel::GetMeasureStaff(anchor);
    }
    static Measure* MeasureOf(MeasureStaff* cell) {
        return cell ? DocMeasureStaffRel::GetMeasure(cell) : nullptr;
    }
    static MeasureStaff* Next(MeasureStaff* cell) {
        return cell ? DocMeasureStaffRel::NextMeasureStaff(cell) : nullptr;
    }
    static MeasureStaff* Previous(MeasureStaff* cell) {
        return cell ? DocMeasureStaffRel::PreviousMeasureStaff(cell) : nullptr;
    }
    // The neighbour an end passes into over a bar line: none where the staff
    // ends or where the neighbour is a multi-measure rest, which holds no
    // music (RestHoldsNoMusic): the end stops at that bar line.
    static MeasureStaff* NextToEnter(MeasureStaff* cell) { return Enterable(Next(cell)); }
    static MeasureStaff* PreviousToEnter(MeasureStaff* cell) { return Enterable(Previous(cell)); }
    static bool Single(Symbol* symbol, const char* file) { return First(symbol, file) == Last(symbol, file); }

    // The anchor a drag of the symbol takes along: the first one the window
    // sheet lists. A symbol that the sheet does not list at all, one just
    // placed where no cell of the sheet reaches (below the page, where a
    // click lands at a reduced zoom), is taken by its anchor in the grabbed
    // measure staff, else by its first: the drag that sizes a new symbol
    // finds it wherever it lies. Null only for a symbol without anchors.
    static Anchor* Dragged(Symbol* symbol, WindowSheet* sheet, MeasureStaff* grabbed) {
        Anchor* first = nullptr;
        Anchor* inGrabbed = nullptr;
        for (Anchor* anchor : Children<Rel>(symbol)) {
            if (sheet && sheet->Contains(anchor)) return anchor;
            if (!first) first = anchor;
            if (!inGrabbed && grabbed && CellOf(anchor) == grabbed) inGrabbed = anchor;
        }
        return inGrabbed ? inGrabbed : first;
    }

    // The end moves on into the given measure staff, after the last anchor's.
    static void Append(Symbol* symbol, MeasureStaff* cell) {
        auto* anchor = new Anchor();
        Rel::Link(symbol, anchor);
        MeasureStaffMeasStaffSymRel::Link(cell, anchor);
        SpannerAnchorFit::Fit(symbol, nullptr);
    }
    // The start moves back into the given measure staff, before the first anchor's.
    static void Prepend(Symbol* symbol, MeasureStaff* cell) {
        auto* anchor = new Anchor();
        Rel::InsertAfter(symbol, anchor, nullptr);
        MeasureStaffMeasStaffSymRel::Link(cell, anchor);
        SpannerAnchorFit::Fit(symbol, nullptr);
    }
    static void DropFirst(Symbol* symbol, WindowSheet* sheet, ObjList& dragged, const char* file) {
        if (Single(symbol, file)) return;
        Drop(First(symbol, file), sheet, dragged);
        SpannerAnchorFit::Fit(symbol, sheet);
    }
    static void DropLast(Symbol* symbol, WindowSheet* sheet, ObjList& dragged, const char* file) {
        if (Single(symbol, file)) return;
        Drop(Last(symbol, file), sheet, dragged);
        SpannerAnchorFit::Fit(symbol, sheet);
    }

private:
    static MeasureStaff* Enterable(MeasureStaff* neighbour) {
        return RestHoldsNoMusic::Refuses(MeasureOf(neighbour)) ? nullptr : neighbour;
    }
    static void Drop(Anchor* anchor, WindowSheet* sheet, ObjList& dragged) {
        dragged.Remove(anchor);
        if (sheet && sheet->Contains(anchor)) sheet->Remove(anchor, false, true);
        Rel::Unlink(anchor);
        MeasureStaffMeasStaffSymRel::Unlink(anchor);
        delete anchor;
    }
};
