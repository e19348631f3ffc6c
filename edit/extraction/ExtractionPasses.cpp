/*
 * Drives a part extraction over the state shared through Extraction(), each pass building on what
 * earlier ones left there. Fonts come before preferences, whose copied records acquire their fonts
 * in the extracted document. Staves come before measures, because a system's staff is copied only
 * when its group already has a copy. Passes that work on the finished range come last.
 */
#include "edit/extraction/ExtractionPasses.h"

#include "edit/extraction/ExtractionPreferences.h"
#include "edit/extraction/ExtractionState.h"
#include "edit/extraction/ExtractionStructure.h"
#include "edit/extraction/ExtractionSymbols.h"
#include "edit/extraction/ExtractionVoices.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/StaffGroups.h"
#include "model/structure/document/ExtractionPoolScope.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"

namespace {

constexpr const char* kPagePreferences = "PagePref";

// The first and the last measure of the document, with their pages and systems.
bool WholeRange(Document* document, MeasureCrd& first, MeasureCrd& last) {
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system)) {
                // Set once, since the caller passes a null measure; pages or systems without
                // measures before it are passed over.
                if (!first.measure) first = MeasureCrd(document, page, system, measure);
                last = MeasureCrd(document, page, system, measure);
            }
    // False for a document without measures: no page is then copied, yet the later passes still
    // run.
    return first.measure != nullptr;
}

} // namespace

void RunExtractionPasses(GraphicPort* port) {
    ExtractionState& state = Extraction();
    ExtractFonts(port);
    ExtractPreferences(port);
    ExtractStaves();
    MeasureCrd first(state.source, nullptr, nullptr, nullptr);
    MeasureCrd last(state.source, nullptr, nullptr, nullptr);
    if (WholeRange(state.source, first, last)) ExtractMeasureRange(port, first, last);
    AnchorExtractedSpanners(port);
    {
        ExtractionPoolScope inExtraction;
        // The second of each pair is the extracted beam; the source's is not touched.
        state.beams.ForEach([](BeamPairElem* pair) { ResortExtractedBeamMarkers(pair->GetSecond()); });
    }
    RemoveHalfExtractedTies(port);
    // Stays in force to the end of the function, covering numbering and indents alike.
    ExtractionPoolScope inExtraction;
    RenumberSystemStaves(state.extracted);
    // The indent is measured with the page preferences, which a damaged
    // source may lack.
    if (DocumentPreferencesRel::FindPreferences(state.extracted, kPagePreferences))
        UpdateFirstSystemIndents(port, state.extracted);
}
