#include "edit/extraction/ExtractionSymbols.h"

#include "edit/SpannerAnchorFit.h"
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

// The part's measure staff standing for the source measure staff: that of
// the copy of its document staff in the copy of its measure; null when
// either was left out of the part.
MeasureStaff* ExtractedCell(MeasureStaff* source) {
    ExtractionState& state = Extraction();
    Measure* measure = source ? DocMeasureStaffRel::GetMeasure(source) : nullptr;
    const auto copied = measure ? state.measures.find(measure) : state.measures.end();
    DocStaff* docStaff =
        source ? state.docStaves.FindExtracted(DocMeasureStaffRel::GetDocStaff(source)) : nullptr;
    if (copied == state.measures.end() || !docStaff) return nullptr;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(copied->second))
        if (DocMeasureStaffRel::GetDocStaff(cell) == docStaff) return cell;
    return nullptr;
}

// Gives each extracted slur the part's measure staves of its source's four
// points; false, changing nothing, when one of them is left out of the part.
bool AnchorExtractedSlur(Slur* source, Slur* extracted) {
    MeasureStaff* anchors[Slur::kPoints];
    for (int k = 0; k < Slur::kPoints; ++k)
        if (!(anchors[k] = ExtractedCell(source->GetAnchor(k)))) return false;
    ExtractionPoolScope inExtraction;
    for (int k = 0; k < Slur::kPoints; ++k)
        extracted->SetAnchor(k, anchors[k]);
    return true;
}

// The copies of a buffer of spanning symbols of one kind.
template <class Kind> void AddCopies(BufferRing& buffer, std::vector<Spanner*>& copies) {
    buffer.ForEach([&](BufferElem* pair) { copies.push_back(static_cast<Kind*>(pair->GetExtracted())); });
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

void AnchorExtractedSpanners(GraphicPort*) {
    ExtractionState& state = Extraction();
    std::vector<Spanner*> extracted;
    state.slurs.ForEach([&](BufferElem* pair) {
        auto* source = static_cast<Slur*>(pair->GetSource());
        auto* slur = static_cast<Slur*>(pair->GetExtracted());
        if (AnchorExtractedSlur(source, slur)) return;
        // A slur one of whose points stands on a staff the part leaves out
        // is not left half anchored; its pair goes too, so that no buffer
        // keeps the freed slur.
        DeleteExtractedSlur(slur);
        state.slurs.Discard(pair);
    });
    AddCopies<Slur>(state.slurs, extracted);
    AddCopies<Hairpin>(state.hairpins, extracted);
    AddCopies<Ottava>(state.ottavas, extracted);
    AddCopies<Pedale>(state.pedals, extracted);
    AddCopies<Trillo>(state.trills, extracted);
    // Each copy has the anchors the source had in the part's measure staves;
    // laid by the rule of its anchors, it has them on every staff and in
    // every measure it spans in the part.
    ExtractionPoolScope inExtraction;
    SpannerAnchorFit::FitEach(state.extracted, extracted, nullptr);
}
