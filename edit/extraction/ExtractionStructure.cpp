#include "edit/extraction/ExtractionStructure.h"

#include "edit/extraction/ExtractionState.h"
#include "edit/extraction/ExtractionSymbols.h"
#include "edit/extraction/ExtractionVoices.h"
#include "edit/structure/StaffConnectionRuns.h"
#include "model/marks/PageText.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/ExtractionPoolScope.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/SimpleStaff.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"
#include "platform/AssertFailed.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kExtractionStructureFile = "ZunaEstrai";
// The constructor value of a new document staff.
constexpr int32_t kNewDocStaff = 0;

// The lines of a staff entry top down: the entry itself for a simple staff,
// its sub-staves for a custom one.
std::vector<Staff*> LinesOf(MultiStaff* entry) {
    std::vector<Staff*> lines;
    if (auto* custom = dynamic_cast<StaffCustom*>(entry)) {
        for (StaffBot* line = custom->FirstSubStaff(); line; line = StaffCustom::NextSubStaff(line))
            lines.push_back(line);
    } else if (auto* simple = dynamic_cast<SimpleStaff*>(entry)) {
        lines.push_back(simple);
    }
    return lines;
}

// A document staff of the extracted document standing for the source's,
// with its mixer settings.
void ExtractDocStaff(DocStaff* source) {
    ExtractionState& state = Extraction();
    if (!source || state.docStaves.FindExtracted(source)) return;
    DocStaff* extracted = nullptr;
    {
        ExtractionPoolScope inExtraction;
        extracted = new DocStaff(kNewDocStaff);
        DocumentDocStaffRel::Link(state.extracted, extracted);
    }
    CopyDocStaffSettings(source, extracted);
    state.docStaves.Add(source, extracted);
}

void CopyMeasureFields(Measure* source, Measure* extracted) {
    extracted->SetLeft(source->GetLeft());
    extracted->SetRight(source->GetRight());
    extracted->SetNumber(source->GetNumber());
    extracted->SetLeftBarline(source->GetLeftBarline());
    extracted->SetRightBarline(source->GetRightBarline());
    extracted->SetLeftBarConnection(source->GetLeftBarConnection());
    extracted->SetRightBarConnection(source->GetRightBarConnection());
    extracted->SetNaturalWidth(source->GetNaturalWidth());
    extracted->SetBeats(source->GetBeats());
    extracted->SetBeatUnit(source->GetBeatUnit());
    extracted->SetMeterStyle(source->GetMeterStyle());
}

// The measure of the extracted system standing for the source measure: a
// multi-measure rest of the same count for a multi-measure rest.
Measure* NewExtractedMeasure(Measure* source, System* system) {
    ExtractionPoolScope inExtraction;
    Measure* extracted = nullptr;
    if (auto* multi = dynamic_cast<MultiMeasure*>(source))
        extracted = new MultiMeasure(multi, multi->GetMeasureCount());
    else
        extracted = new Measure(0);
    CopyMeasureFields(source, extracted);
    SystemMeasureRel::Link(system, extracted);
    return extracted;
}

// Copies one staff line of a measure: the source's measure staff of the
// line's document staff into a new measure staff of the extracted line.
void ExtractLine(GraphicPort* port, const MeasureCrd& source, MeasureCrd& extracted, Staff* line) {
    DocStaff* extractedDocStaff = DocStaffStaffRel::GetDocStaff(line);
    DocStaff* sourceDocStaff = Extraction().docStaves.FindSource(extractedDocStaff);
    MeasureStaff* sourceCell = DocMeasureStaffRel::FindMeasureStaff(source.measure, sourceDocStaff);
    MeasureStaffCrd to(extracted.document, extractedDocStaff, extracted.page, extracted.system,
                       extracted.measure, line, nullptr);
    const MeasureStaffCrd from(source.document, sourceDocStaff, source.page, source.system, source.measure,
                               sourceCell->GetStaff(), sourceCell);
    ExtractMeasureStaff(port, from, to);
    extracted.measure = to.measure;
}

// Where an extracted entry's top goes in the part's system: the first one at
// the system's top; a later one as far below the entry above it as in the
// source, or, where staves left out of the part stood between the two, the
// upper entry's group distance below its bottom line.
int32_t TopInPart(MultiStaff* sourceEntry, MultiStaff* sourceAbove, MultiStaff* above, bool leftOutBetween) {
    if (!above) return 0;
    if (!leftOutBetween) return above->GetTop() + sourceEntry->GetTop() - sourceAbove->GetTop();
    AllStaff* group = AllMultiStaffRel::GetAllStaff(above);
    return above->GetBottom() + (group ? group->GetLowerDistance() : 0);
}

// The staves of a new extracted system: the entries of the source system
// whose group is extracted, each line with the copy of its document staff,
// stacked from the system's top (TopInPart); answers the extracted lines top
// down.
std::vector<Staff*> ExtractSystemStaves(System* source, System* extracted) {
    ExtractionState& state = Extraction();
    std::vector<Staff*> lines;
    MultiStaff* sourceAbove = nullptr;
    MultiStaff* above = nullptr;
    bool leftOutBetween = false;
    for (MultiStaff* entry : Children<SystemStaffRel>(source)) {
        auto* group = state.staffGroups.FindExtracted(AllMultiStaffRel::GetAllStaff(entry));
        if (!group) {
            leftOutBetween = true;
            continue;
        }
        const std::vector<Staff*> from = LinesOf(entry);
        // A later system may hold lines the first system's entry lacks.
        for (Staff* line : from)
            ExtractDocStaff(DocStaffStaffRel::GetDocStaff(line));
        ExtractionPoolScope inExtraction;
        MultiStaff* copy = nullptr;
        if (auto* simple = dynamic_cast<SimpleStaff*>(entry)) {
            copy =
                new SimpleStaff(simple->Staff::GetTop(), simple->Staff::GetLeft(), simple->Staff::GetRight(),
                                simple->GetLineCount(), simple->Staff::GetLineSpace(), simple->GetFlag());
        } else if (auto* custom = dynamic_cast<StaffCustom*>(entry)) {
            // The same sub-staves at the same places, in order.
            copy = custom->CloneAt(custom->GetLeft());
        }
        if (!copy) continue;
        SystemStaffRel::Link(extracted, copy);
        AllMultiStaffRel::Link(group, copy);
        const std::vector<Staff*> to = LinesOf(copy);
        if (!to.empty() && !from.empty()) {
            copy->SetTop(TopInPart(entry, sourceAbove, above, leftOutBetween));
            sourceAbove = entry;
            above = copy;
            leftOutBetween = false;
        }
        for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
            DocStaffStaffRel::Link(state.docStaves.FindExtracted(DocStaffStaffRel::GetDocStaff(from[i])),
                                   to[i]);
            lines.push_back(to[i]);
        }
    }
    return lines;
}

// A new extracted page with the source page's margins and texts.
Page* ExtractPage(GraphicPort* port, const MeasureCrd& source) {
    ExtractionState& state = Extraction();
    Page* page = nullptr;
    {
        ExtractionPoolScope inExtraction;
        page = AddExtractionPages(state.extracted, 0, 1, port);
        page->SetLeftMargin(source.page->GetLeftMargin());
        page->SetRightMargin(source.page->GetRightMargin());
        page->SetTopMargin(source.page->GetTopMargin());
        page->SetBottomMargin(source.page->GetBottomMargin());
    }
    ExtractPageTexts(port, source, PageCrd(state.extracted, page));
    return page;
}

System* ExtractSystem(System* source, Page* page) {
    ExtractionPoolScope inExtraction;
    auto* system = new System(source->GetLeft(), source->GetTop(), source->GetRight(), source->GetHeight());
    system->SetMeasureCount(source->GetMeasureCount());
    PageSystemRel::Link(page, system);
    return system;
}

// The measures of the source from `first` through `last`, with the page and
// system of each.
std::vector<MeasureCrd> RangeOf(const MeasureCrd& first, const MeasureCrd& last) {
    std::vector<MeasureCrd> range;
    bool inRange = false;
    for (Page* page : Children<DocumentPageRel>(first.document))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system)) {
                inRange = inRange || measure == first.measure;
                if (inRange) range.emplace_back(first.document, page, system, measure);
                if (measure == last.measure) return range;
            }
    return range;
}

} // namespace

void ExtractStaves() {
    ExtractionState& state = Extraction();
    for (MultiStaff* entry : state.chosen) {
        AllStaff* group = AllMultiStaffRel::GetAllStaff(entry);
        if (group && !state.staffGroups.FindExtracted(group)) {
            const std::string name(group->GetName());
            AllStaff* copy = nullptr;
            {
                ExtractionPoolScope inExtraction;
                copy = AllMultiStaffRel::NewAllStaff(name.c_str(), group->GetLowerDistance());
            }
            state.staffGroups.Add(group, copy);
        }
        for (Staff* line : LinesOf(entry))
            ExtractDocStaff(DocStaffStaffRel::GetDocStaff(line));
    }
}

void CopyDocStaffSettings(DocStaff* source, DocStaff* extracted) {
    ExtractionPoolScope inExtraction;
    for (int slot = 1; slot <= DocStaff::kSlotCount; ++slot) {
        extracted->SetVolume(source->GetVolume(slot), slot);
        extracted->SetPan(source->GetPan(slot), slot);
        extracted->SetProgram(source->GetProgram(slot), slot);
        extracted->SetTimbreName(source->GetTimbreName(slot), slot);
        extracted->SetChannel(source->GetChannel(slot), slot);
        extracted->SetSlotValue(source->GetSlotValue(slot), slot);
        extracted->SetPort(source->GetPort(slot), slot);
        extracted->SetTransposition(source->GetTransposition(slot), slot);
        extracted->SetInstrumentSet(source->GetInstrumentSet(slot), slot);
    }
    extracted->SetPlayOn(source->GetPlayOn());
    extracted->SetSolo(source->GetSolo());
    extracted->SetRecordOn(source->GetRecordOn());
    extracted->SetActiveVoice(source->GetActiveVoice());
}

// Pages and systems break where the source's do: a new extracted page begins
// with each source page, a new system with each source system.
void ExtractMeasureRange(GraphicPort* port, const MeasureCrd& first, const MeasureCrd& last) {
    ExtractionState& state = Extraction();
    Page* sourcePage = nullptr;
    System* sourceSystem = nullptr;
    Page* page = nullptr;
    System* system = nullptr;
    for (const MeasureCrd& source : RangeOf(first, last)) {
        if (source.page != sourcePage) {
            sourcePage = source.page;
            page = ExtractPage(port, source);
            state.systemsOnPage = 0;
        }
        if (source.system != sourceSystem) {
            if (system) system->SetMeasureCount(state.measuresInSystem);
            sourceSystem = source.system;
            system = ExtractSystem(source.system, page);
            state.measuresInSystem = 0;
            ExtractionPoolScope inExtraction;
            page->SetSystemCount(++state.systemsOnPage);
        }
        MeasureCrd extracted(state.extracted, page, system, nullptr);
        ExtractMeasure(port, source, extracted);
        FitExtractedSystem(system);
        ++state.measuresInSystem;
    }
    if (system) {
        ExtractionPoolScope inExtraction;
        system->SetMeasureCount(state.measuresInSystem);
    }
}

Page* AddExtractionPages(Document* document, int after, int count, GraphicPort*) {
    Check(document != nullptr, "_doc", kExtractionStructureFile, 640);
    MemoryManager::Touch(document);
    if (document->GetPageCount() < after) return nullptr;
    Page* last = nullptr;
    for (int i = 0; i < count; ++i) {
        last = new Page(static_cast<int16_t>(after + i + 1));
        last->SetSystemCount(0);
        DocumentPageRel::Link(document, last);
    }
    int16_t number = 0;
    for (Page* page : Children<DocumentPageRel>(document))
        page->SetNumber(++number);
    document->SetPageCount(static_cast<int16_t>(document->GetPageCount() + count));
    return last;
}

void ExtractPageTexts(GraphicPort* port, const MeasureCrd& source, const PageCrd& extracted) {
    const std::vector<PageText*> texts = CollectChildren<PagePageTextRel>(source.page);
    ExtractionPoolScope inExtraction;
    for (PageText* text : texts)
        if (PageText* copy = text->CloneToDocument(port, extracted.document))
            PagePageTextRel::Link(extracted.page, copy);
}

void ExtractMeasure(GraphicPort* port, const MeasureCrd& source, MeasureCrd& extracted) {
    ExtractionState& state = Extraction();
    // Stems shared by notes of several staves may still be reached from the next measure.
    state.stems.KeepCrossStaffStems();
    const bool newSystem = state.measuresInSystem == 0;
    const std::vector<Staff*> lines =
        newSystem ? ExtractSystemStaves(source.system, extracted.system) : SystemStaves(extracted.system);
    for (Staff* line : lines)
        ExtractLine(port, source, extracted, line);
    if (newSystem)
        ExtractStaffConnections(port, SystemCrd(source.document, source.page, source.system),
                                SystemCrd(extracted.document, extracted.page, extracted.system));
    if (!extracted.measure) return;
    state.measures[source.measure] = extracted.measure;
    ExtractMeasureStaffTexts(port, source, extracted);
    ExtractMeasureSymbols(port, source, extracted);
}

void FitExtractedSystem(System* system) {
    const std::vector<Staff*> lines = SystemStaves(system);
    if (lines.empty()) return;
    ExtractionPoolScope inExtraction;
    Staff* top = lines.front();
    Staff* bottom = lines.back();
    const int32_t firstTop = top->GetTop();
    const int32_t lastHeight = (bottom->GetLineCount() - 1) * bottom->GetLineSpace();
    system->SetHeight(lastHeight + bottom->GetTop() - firstTop);
    if (firstTop == 0) return;
    for (Staff* line : lines)
        line->SetTop(line->GetTop() - firstTop);
}

// The score's signs over the part's staves: each connection of the source
// system joins the extracted lines of the staves it joined there. A sign that
// joined several staves and would join one alone (the bracket of a quartet
// over a violin's part) is left out: a group sign over a single staff groups
// nothing. A sign the score gave one staff alone comes as it was.
void ExtractStaffConnections(GraphicPort* port, const SystemCrd& source, const SystemCrd& extracted) {
    ExtractionState& state = Extraction();
    std::vector<Staff*> sourceLines;
    for (Staff* line : SystemStaffIterator(source.system))
        sourceLines.push_back(line);
    const std::vector<Staff*> lines = SystemStaves(extracted.system);
    // The extracted line drawing the same document staff as a source line; null when not extracted.
    const auto extractedLine = [&](Staff* sourceLine) -> Staff* {
        DocStaff* docStaff = state.docStaves.FindExtracted(DocStaffStaffRel::GetDocStaff(sourceLine));
        for (Staff* line : lines)
            if (docStaff && DocStaffStaffRel::GetDocStaff(line) == docStaff) return line;
        return nullptr;
    };
    for (Connection* sign : CollectChildren<ConnSystemRel>(source.system)) {
        ConnStaff* firstEnd = sign->GetFirstConnStaff();
        ConnStaff* lastEnd = sign->GetLastConnStaff();
        Staff* first = firstEnd ? StaffConnStaffRel::GetStaff(firstEnd) : nullptr;
        Staff* last = lastEnd ? StaffConnStaffRel::GetStaff(lastEnd) : nullptr;
        auto from = std::find(sourceLines.begin(), sourceLines.end(), first);
        auto to = std::find(sourceLines.begin(), sourceLines.end(), last);
        if (from == sourceLines.end() || to == sourceLines.end() || to < from) continue;
        std::vector<Staff*> joined;
        for (auto line = from; line <= to; ++line)
            if (Staff* copy = extractedLine(*line)) joined.push_back(copy);
        // A group sign over a single staff groups nothing.
        if (joined.empty() || (to > from && joined.size() == 1)) continue;
        ExtractionPoolScope inExtraction;
        MakeConnection(extracted.system, sign->GetKind(), 0,
                       AcquireConnectionSymbol(port, extracted.document, sign->GetKind()), joined.front(),
                       joined.back());
    }
}

void ExtractMeasureStaff(GraphicPort* port, const MeasureStaffCrd& source, MeasureStaffCrd& extracted) {
    ExtractionState& state = Extraction();
    // A tuplet never spans measure staves.
    state.tuplets.Clear();
    if (!extracted.measure) extracted.measure = NewExtractedMeasure(source.measure, extracted.system);
    {
        ExtractionPoolScope inExtraction;
        extracted.SetMeasureStaff(
            DocMeasureStaffRel::NewMeasureStaff(extracted.docStaff, extracted.measure, extracted.staff));
    }
    ExtractStaffMeasureSymbols(port, source, extracted);
    ExtractVoices(port, source, extracted);
}
