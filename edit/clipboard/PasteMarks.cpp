#include "edit/clipboard/PasteMarks.h"

#include "display/CrdElement.h"
#include "display/PageTextElement.h"
#include "display/RecordElement.h"
#include "display/SelectionIterator.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/ClipboardLists.h"
#include "edit/SpannerAnchorFit.h"
#include "edit/clipboard/PasteContext.h"
#include "edit/clipboard/PasteTargetMapping.h"
#include "edit/notes/DynamicMarkVelocities.h"
#include "edit/notes/MarkRoom.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/PageText.h"
#include "model/marks/Slur.h"
#include "model/notes/Dinamiche.h"
#include "model/structure/coordinates/StaffMeasureSymbolCrd.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/AssertFailed.h"

#include <vector>

namespace {

constexpr const char* kPasteMarksFile = "ZunaClipboard";
constexpr int kSlurAnchors = 4;

Page* PageOfMeasureStaff(MeasureStaff* measureStaff) {
    Measure* measure = measureStaff ? DocMeasureStaffRel::GetMeasure(measureStaff) : nullptr;
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    return system ? PageSystemRel::GetPage(system) : nullptr;
}

// Files the object in the window's sheet when it lies on the page the window shows.
void FileIfShown(PasteContext& context, Page* page, DrawPatch* object) {
    if (context.sheet && context.window && page && page == context.window->GetPage())
        context.sheet->Insert(page, object, false);
}

// The measure staff of a source mark: the one it hangs on, else the one it
// hung on before a cut took it off.
template <class Mark> MeasureStaff* SourceMeasureStaff(Mark* mark) {
    if (MeasureStaff* measureStaff = MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark)) return measureStaff;
    if (MeasureStaff* home = ClipboardLists::Instance().HomeMeasureStaff(mark)) return home;
    return mark->GetSavedMeasureStaff();
}

MeasureStaffCrd SourceCrdOf(PasteContext& context, MeasureStaff* measureStaff) {
    Measure* measure = DocMeasureStaffRel::GetMeasure(measureStaff);
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    return MeasureStaffCrd(context.source.document, DocMeasureStaffRel::GetDocStaff(measureStaff),
                           system ? PageSystemRel::GetPage(system) : nullptr, system, measure,
                           measureStaff->GetStaff(), measureStaff);
}

template <class Visit> void ForEachElementInPasteMarks(Selection& list, Visit visit) {
    std::vector<ListElem*> elements;
    SelectionIterator cursor(list);
    for (ListElem* element : cursor)
        elements.push_back(element);
    for (ListElem* element : elements)
        visit(element);
}

// Where a pasted dynamic or staff text stands across its measure, by one
// rule. A mark copied with music (the clipboard holds chords or rests) keeps
// its offset: its place among the copied music, which the layout of the
// pasted measures carries with its chords (CarriedMarks), so that it stands
// at its beat whatever the caret. A mark copied alone goes to the caret's
// place when its kind asks it (`toCaret`), else keeps its offset.
int32_t PastedMarkX(int32_t own, int32_t position, bool toCaret) {
    const bool withMusic = ClipboardLists::Instance().voiceSymbols.IsNotEmpty();
    return toCaret && !withMusic ? position : own;
}

} // namespace

void PasteStaffTexts(PasteContext& context, const MeasureStaffCrd& target, int32_t position) {
    ForEachElementInPasteMarks(ClipboardLists::Instance().staffTexts, [&](ListElem* element) {
        const StaffMeasureSymbolCrd& source = *static_cast<MeasureStaffTextElement*>(element)->GetCrd();
        auto* text = dynamic_cast<MeasureStaffText*>(source.staffMeasureSymbol);
        MeasureStaffCrd mapped = target;
        if (!text || !MapPasteTarget(context, source, target, mapped)) return;
        MeasureStaffText* copy = text->Clone(context.port);
        if (!copy) return;
        Point offset{0, 0};
        copy->GetOffset(offset);
        copy->SetOffset(PastedMarkX(offset.h, position, true), offset.v);
        MeasureStaffMeasStaffSymRel::InsertOrdered(mapped.measureStaff, copy);
        MarkRoom::ClearOfTheInk(context.port, copy);
        FileIfShown(context, mapped.page, copy);
    });
}

void PastePageTexts(PasteContext& context, const MeasureStaffCrd& target, int32_t x, int32_t y) {
    Page* page = target.page;
    if (!page) return;
    ForEachElementInPasteMarks(ClipboardLists::Instance().pageTexts, [&](ListElem* element) {
        PageText* text = static_cast<PageTextElement*>(element)->GetPageText();
        PageText* copy = text ? text->Clone(context.port) : nullptr;
        if (!copy) return;
        copy->SetPosition(x, y);
        PagePageTextRel::Link(page, copy);
        // The pointer may stand off the paper: the text prints whole on it.
        if (context.port) copy->KeepOnPaper(context.port);
        if (context.sheet) context.sheet->Insert(page, copy, false);
    });
}

void PasteHairpins(PasteContext& context, const MeasureStaffCrd& target) {
    ForEachElementInPasteMarks(ClipboardLists::Instance().hairpins, [&](ListElem* element) {
        Hairpin* hairpin = static_cast<HairpinElement*>(element)->Get()->spanner;
        if (!hairpin) return;
        Hairpin* copy = hairpin->Clone();
        std::vector<MarkHairpin*> marks;
        for (MarkHairpin* mark : Children<HairpinMarkHairpinRel>(hairpin))
            marks.push_back(mark);
        Page* lastPage = nullptr;
        bool placed = false;
        for (MarkHairpin* mark : marks) {
            MeasureStaff* from = SourceMeasureStaff(mark);
            MeasureStaffCrd mapped = target;
            if (!from || !MapPasteTarget(context, SourceCrdOf(context, from), target, mapped)) continue;
            auto* newMark = new MarkHairpin();
            MeasureStaffMeasStaffSymRel::Link(mapped.measureStaff, newMark);
            HairpinMarkHairpinRel::Link(copy, newMark);
            lastPage = mapped.page;
            placed = true;
        }
        if (!placed) {
            delete copy;
            return;
        }
        // The measures between the marks that fit get theirs too.
        SpannerAnchorFit::Fit(context.target, copy, context.sheet);
        FileIfShown(context, lastPage, copy->FirstMark());
    });
}

int16_t StaffIndexDelta(PasteContext& context, DocStaff* targetStaff, DocStaff* sourceStaff) {
    const int to = DocStaffIndex(context.target, targetStaff);
    Check(to >= 0, "tempDocStaff", kPasteMarksFile, __LINE__);
    const int from = DocStaffIndex(context.source.document, sourceStaff);
    Check(from >= 0, "tempDocStaff", kPasteMarksFile, __LINE__);
    return int16_t(to - from);
}

MeasureStaff* MapSlurAnchor(PasteContext& context, Measure* sourceMeasure, const MeasureStaffCrd& mapped,
                            MeasureStaff* anchor, int16_t delta) {
    if (!anchor) return nullptr;
    const int b = DocStaffIndex(context.source.document, DocMeasureStaffRel::GetDocStaff(anchor));
    const int c = DocStaffIndex(context.target, mapped.docStaff);
    // The distance counts measure numbers, as the score shows them: a
    // multi-measure rest between the two measures counts for every measure it
    // stands for.
    const int distance = MeasureNumberDistance(DocMeasureStaffRel::GetMeasure(anchor), sourceMeasure);
    Measure* measure = MeasureAfter(mapped.measure, distance);
    DocStaff* docStaff = DocStaffAfter(context.target, mapped.docStaff, delta + b - c);
    // A point on a copied staff that falls below the last staff would take
    // the slur with it: the paste is refused (PasteContext::staffPastLast).
    if (!docStaff && b >= 0) context.staffPastLast = true;
    if (!measure || !docStaff || b < 0) return nullptr;
    return DocMeasureStaffRel::FindMeasureStaff(measure, docStaff);
}

void PasteSlurs(PasteContext& context, const MeasureStaffCrd& target) {
    ForEachElementInPasteMarks(ClipboardLists::Instance().slurs, [&](ListElem* element) {
        const SpannerRecord<Slur>& record = *static_cast<SlurElement*>(element)->Get();
        Slur* slur = record.spanner;
        if (!slur) return;
        // The points go as far in measures and staves from where the slur's
        // first mark goes as they stood from that mark.
        MarkSlur* first = Children<SlurMarkSlurRel>(slur).Next();
        MeasureStaff* from = first ? SourceMeasureStaff(first) : nullptr;
        MeasureStaffCrd mapped = target;
        if (!from || !MapPasteTarget(context, SourceCrdOf(context, from), target, mapped)) return;
        const int16_t delta =
            StaffIndexDelta(context, mapped.docStaff, DocMeasureStaffRel::GetDocStaff(from));
        Slur* copy = slur->Clone();
        bool anchored = true;
        for (int k = 0; k < kSlurAnchors; ++k) {
            copy->SetAnchor(k, MapSlurAnchor(context, record.crd.measure, mapped, slur->GetAnchor(k), delta));
            anchored = anchored && copy->GetAnchor(k) != nullptr;
        }
        // A point that falls outside the score takes the slur with it; the
        // others get their marks on every staff and in every measure the
        // slur spans.
        if (!anchored || !SpannerAnchorFit::Fit(context.target, copy, context.sheet)) {
            delete copy;
            return;
        }
        for (MarkSlur* mark : CollectChildren<SlurMarkSlurRel>(copy))
            FileIfShown(context, PageOfMeasureStaff(MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark)),
                        mark);
    });
}

void PasteDynamics(PasteContext& context, const MeasureStaffCrd& target, int32_t position) {
    Selection& list = ClipboardLists::Instance().dynamics;
    int count = 0;
    bool governs = false;
    {
        SelectionIterator cursor(list);
        for (ListElem* element : cursor)
            if (element) {
                ++count;
                auto* dynamic = dynamic_cast<Dinamiche*>(
                    static_cast<DinamicheElement*>(element)->GetCrd()->staffMeasureSymbol);
                governs = governs || DynamicMarkVelocities::SetsVelocity(target.document, dynamic);
            }
    }
    const bool single = count == 1;
    // The chords the pasted marks come to govern sound at their velocities.
    DynamicMarkVelocities::Governors before;
    if (governs) before = DynamicMarkVelocities::Remember(target.document, nullptr);
    ForEachElementInPasteMarks(list, [&](ListElem* element) {
        const StaffMeasureSymbolCrd& source = *static_cast<DinamicheElement*>(element)->GetCrd();
        auto* dynamic = dynamic_cast<Dinamiche*>(source.staffMeasureSymbol);
        MeasureStaffCrd mapped = target;
        if (!dynamic || !MapPasteTarget(context, source, target, mapped)) return;
        Dinamiche* copy = dynamic->Clone(context.port);
        Point offset{0, 0};
        copy->GetOffset(offset);
        copy->SetOffset(PastedMarkX(offset.h, position, single), offset.v);
        MeasureStaffMeasStaffSymRel::Link(mapped.measureStaff, copy);
        MarkRoom::ClearOfTheInk(context.port, copy);
        FileIfShown(context, mapped.page, copy);
    });
    if (governs) DynamicMarkVelocities::Follow(target.document, before);
}
