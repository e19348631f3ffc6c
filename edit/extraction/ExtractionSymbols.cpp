#include "edit/extraction/ExtractionSymbols.h"

#include "edit/delete/SpannerDeletion.h"
#include "edit/extraction/ExtractionState.h"
#include "edit/structure/TempoAndMeterInForce.h"
#include "model/marks/Endings.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkEndings.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/Ottava.h"
#include "model/marks/Pedale.h"
#include "model/marks/Slur.h"
#include "model/marks/Trillo.h"
#include "model/notes/Coda.h"
#include "model/notes/Time.h"
#include "model/structure/document/ExtractionPoolScope.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "platform/AssertFailed.h"

namespace {

constexpr const char* kExtractionSymbolsFile = "ZunaEstrai";

// Takes a copy that cannot stand in the extracted document off its measure
// staff again and destroys it.
void DropCopy(StaffMeasureSymbol* copy) {
    if (MeasureStaffMeasStaffSymRel::GetMeasureStaff(copy)) MeasureStaffMeasStaffSymRel::Unlink(copy);
    delete copy;
}

// When the source symbol is an anchor of the kind Mark, joins its copy to the
// one copy of the source anchor's spanner, made now at its first extracted
// anchor and recorded in the buffer. An anchor that no spanner holds is not
// copied. False when the symbol is of another kind.
template <class Rel, class Mark, class Kind, class CopySpanner>
bool JoinSpannerAnchor(StaffMeasureSymbol* source, StaffMeasureSymbol* copy, BufferRing& buffer,
                       Kind* (*spannerOf)(Mark*), CopySpanner copySpanner) {
    auto* mark = dynamic_cast<Mark*>(source);
    if (!mark) return false;
    Kind* spanner = spannerOf(mark);
    auto* anchor = dynamic_cast<Mark*>(copy);
    if (!spanner || !anchor) {
        DropCopy(copy);
        return true;
    }
    Kind* extracted = buffer.FindExtracted(spanner);
    if (!extracted) {
        extracted = copySpanner(spanner);
        buffer.Add(spanner, extracted);
    }
    Rel::Link(extracted, anchor);
    return true;
}

// Joins the copy of a spanner anchor to its extracted spanner; nothing more
// for the other kinds, which stand alone on their measure staff.
void JoinToSpanner(GraphicPort* port, StaffMeasureSymbol* source, StaffMeasureSymbol* copy) {
    ExtractionState& state = Extraction();
    Document* document = state.extracted;
    if (JoinSpannerAnchor<OttavaMarkOttavaRel, MarkOttava>(
            source, copy, state.ottavas, &OttavaMarkOttavaRel::GetOttava,
            [&](Ottava* ottava) { return ottava->CloneToDocument(port, document); }))
        return;
    if (JoinSpannerAnchor<HairpinMarkHairpinRel, MarkHairpin>(
            source, copy, state.hairpins, &HairpinMarkHairpinRel::GetHairpin,
            [](Hairpin* hairpin) { return hairpin->CloneToDocument(); }))
        return;
    if (JoinSpannerAnchor<SlurMarkSlurRel, MarkSlur>(source, copy, state.slurs, &SlurMarkSlurRel::GetSlur,
                                                     [](Slur* slur) { return slur->CloneToDocument(); }))
        return;
    if (JoinSpannerAnchor<PedaleMarkPedaleRel, MarkPedale>(
            source, copy, state.pedals, &PedaleMarkPedaleRel::GetPedale,
            [](Pedale* pedale) { return pedale->CloneToDocument(); }))
        return;
    JoinSpannerAnchor<TrilloMarkTrilloRel, MarkTrillo>(
        source, copy, state.trills, &TrilloMarkTrilloRel::GetTrillo,
        [&](Trillo* trillo) { return trillo->CloneToDocument(port, document); });
}

// The coordinate of a measure staff of the extracted measure.
MeasureStaffCrd ExtractedMeasureStaffCrd(const MeasureCrd& measure, MeasureStaff* measureStaff) {
    return MeasureStaffCrd(measure.document, DocMeasureStaffRel::GetDocStaff(measureStaff), measure.page,
                           measure.system, measure.measure, measureStaff->GetStaff(), measureStaff);
}

// Copies the text onto the measure staff of the coordinate, at its place among the staff's symbols.
void CopyTextOnto(GraphicPort* port, MeasureStaffText* text, const MeasureStaffCrd& target) {
    Check(target.measureStaff != nullptr, "(MeasureStaff*)msCrd", kExtractionSymbolsFile, __LINE__);
    StaffMeasureSymbol* copy = text->CloneToDocument(port, Extraction().extracted, target);
    if (copy) MeasureStaffMeasStaffSymRel::InsertOrdered(target.measureStaff, copy);
}

void ExtractMeasureStaffText(GraphicPort* port, MeasureStaffText* text, DocStaff* docStaff,
                             const MeasureCrd& extracted) {
    ExtractionPoolScope inExtraction;
    const bool marked = !text->_marks.IsEmpty();
    if (DocStaff* extractedStaff = Extraction().docStaves.FindExtracted(docStaff)) {
        MeasureStaff* measureStaff = DocMeasureStaffRel::FindMeasureStaff(extracted.measure, extractedStaff);
        CopyTextOnto(port, text, ExtractedMeasureStaffCrd(extracted, measureStaff));
        return;
    }
    // A text of a staff left out comes onto the part's top staff when it is
    // marked for every part; any other text stays with its staff.
    MeasureStaff* top = Children<MeasureMeasureStaffRel>(extracted.measure).Next();
    Check(top && DocMeasureStaffRel::GetDocStaff(top), "new_ds", kExtractionSymbolsFile, __LINE__);
    if (marked) CopyTextOnto(port, text, ExtractedMeasureStaffCrd(extracted, top));
}

// The copy of a measure symbol for the extracted measure, inserted at its
// place there; null for a kind that is not copied with the measure.
MeasureSymbol* CopyMeasureSymbol(GraphicPort* port, MeasureSymbol* symbol, const MeasureCrd& extracted) {
    Document* document = Extraction().extracted;
    if (auto* mark = dynamic_cast<MarkEndings*>(symbol)) {
        Endings* endings = EndingsMarkEndingsRel::GetEndings(mark);
        if (!endings) return nullptr;
        MarkEndings* copy = mark->CloneToDocument(document);
        MeasureMeasureSymbolRel::Insert(port, extracted, copy);
        BufferRing& buffer = Extraction().endings;
        Endings* extractedEndings = buffer.FindExtracted(endings);
        if (!extractedEndings) {
            extractedEndings = endings->Clone();
            buffer.Add(endings, extractedEndings);
        }
        EndingsMarkEndingsRel::Link(extractedEndings, copy);
        return copy;
    }
    if (auto* coda = dynamic_cast<Coda*>(symbol)) {
        Coda* copy = coda->CloneToDocument(document);
        MeasureMeasureSymbolRel::Insert(port, extracted, copy);
        return copy;
    }
    if (auto* tempo = dynamic_cast<Time*>(symbol)) {
        Time* copy = tempo->CloneToDocument(port, document);
        MeasureMeasureSymbolRel::Insert(port, extracted, copy);
        // The mark takes effect in the part's playback from its beat on.
        AttachTimeToMeasure(extracted.measure, copy);
        return copy;
    }
    // Chord symbols come with their chords, cross-staff beams with their stems.
    return nullptr;
}

// Deletes an extracted slur with its anchors. No window shows the extracted
// document, so nothing is erased; the slur's destructor takes any handle of
// it out of the window.
void DeleteExtractedSlur(Slur* slur) {
    ExtractionPoolScope inExtraction;
    DeleteSlur(nullptr, slur);
}

// The index, among the slur's marks on the given document staff, of the mark
// at the given index of all its marks; -1 when that mark is not on it.
int IndexOnDocStaff(Slur* slur, int index, DocStaff* docStaff) {
    int i = 0;
    int onStaff = 0;
    for (MarkSlur* mark : Children<SlurMarkSlurRel>(slur)) {
        MeasureStaff* measureStaff = MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark);
        const bool here = measureStaff && DocMeasureStaffRel::GetDocStaff(measureStaff) == docStaff;
        if (i == index) return here ? onStaff : -1;
        if (here) ++onStaff;
        ++i;
    }
    return -1;
}

// The measure staff of the extracted slur's mark at that index among its marks
// on the document staff; null when it has fewer there.
MeasureStaff* MarkOnDocStaff(Slur* slur, int index, DocStaff* docStaff) {
    int onStaff = 0;
    for (MarkSlur* mark : Children<SlurMarkSlurRel>(slur)) {
        MeasureStaff* measureStaff = MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark);
        if (!measureStaff || DocMeasureStaffRel::GetDocStaff(measureStaff) != docStaff) continue;
        if (onStaff == index) return measureStaff;
        ++onStaff;
    }
    return nullptr;
}

// The extracted slur's counterpart of a control anchor of the source slur:
// the measure staff of the copy of the source mark that stands in the anchor.
// The copies of the marks of one staff follow each other in measure order in
// both slurs; counting the marks staff by staff keeps the mapping right even
// when the source slur lists the marks of two staves of one measure in the
// other order. Null when the anchor's staff or mark was not extracted.
MeasureStaff* ExtractedAnchor(Slur* source, Slur* extracted, MeasureStaff* anchor) {
    if (!anchor) return nullptr;
    DocStaff* docStaff = DocMeasureStaffRel::GetDocStaff(anchor);
    DocStaff* extractedStaff = Extraction().docStaves.FindExtracted(docStaff);
    const int index = SlurAnchorMarkIndex(source, anchor);
    if (!extractedStaff || index < 0) return nullptr;
    const int onStaff = IndexOnDocStaff(source, index, docStaff);
    if (onStaff < 0) return nullptr;
    return MarkOnDocStaff(extracted, onStaff, extractedStaff);
}

} // namespace

void ExtractStaffMeasureSymbols(GraphicPort* port, const MeasureStaffCrd& source,
                                const MeasureStaffCrd& extracted) {
    for (StaffMeasureSymbol* symbol : CollectChildren<MeasureStaffMeasStaffSymRel>(source.measureStaff)) {
        // Texts are copied with the whole measure (ExtractMeasureStaffTexts):
        // one copied here would only acquire a font to be thrown away.
        if (dynamic_cast<MeasureStaffText*>(symbol)) continue;
        ExtractionPoolScope inExtraction;
        StaffMeasureSymbol* copy = symbol->CloneToDocument(port, Extraction().extracted, extracted);
        if (!copy) continue;
        if (!MeasureStaffMeasStaffSymRel::GetMeasureStaff(copy))
            MeasureStaffMeasStaffSymRel::Link(extracted.measureStaff, copy);
        JoinToSpanner(port, symbol, copy);
    }
}

void ExtractMeasureStaffTexts(GraphicPort* port, const MeasureCrd& source, const MeasureCrd& extracted) {
    for (MeasureStaff* measureStaff : CollectChildren<MeasureMeasureStaffRel>(source.measure)) {
        DocStaff* docStaff = DocMeasureStaffRel::GetDocStaff(measureStaff);
        for (StaffMeasureSymbol* symbol : CollectChildren<MeasureStaffMeasStaffSymRel>(measureStaff))
            if (auto* text = dynamic_cast<MeasureStaffText*>(symbol))
                ExtractMeasureStaffText(port, text, docStaff, extracted);
    }
}

void ExtractMeasureSymbols(GraphicPort* port, const MeasureCrd& source, const MeasureCrd& extracted) {
    for (MeasureSymbol* symbol : CollectChildren<MeasureMeasureSymbolRel>(source.measure)) {
        ExtractionPoolScope inExtraction;
        CopyMeasureSymbol(port, symbol, extracted);
    }
}

void RemapExtractedSlurAnchors(GraphicPort*) {
    BufferRing& slurs = Extraction().slurs;
    slurs.ForEach([&](BufferElem* pair) {
        auto* source = static_cast<Slur*>(pair->GetSource());
        auto* extracted = static_cast<Slur*>(pair->GetExtracted());
        bool anchored = true;
        for (int k = 0; k < Slur::kPoints; ++k) {
            MeasureStaff* anchor = ExtractedAnchor(source, extracted, source->GetAnchor(k));
            ExtractionPoolScope inExtraction;
            extracted->SetAnchor(k, anchor);
            anchored = anchored && anchor;
        }
        if (anchored) return;
        // A slur that cannot have all four anchors is not left half anchored;
        // its pair goes too, so that no buffer keeps the freed slur.
        DeleteExtractedSlur(extracted);
        slurs.Discard(pair);
    });
}

int SlurAnchorMarkIndex(Slur* slur, MeasureStaff* measureStaff) {
    int index = 0;
    for (MarkSlur* mark : Children<SlurMarkSlurRel>(slur)) {
        if (MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark) == measureStaff) return index;
        ++index;
    }
    return -1;
}

MeasureStaff* SlurMarkMeasureStaff(Slur* slur, int index) {
    int i = 0;
    for (MarkSlur* mark : Children<SlurMarkSlurRel>(slur)) {
        if (i == index) return MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark);
        ++i;
    }
    return nullptr;
}
