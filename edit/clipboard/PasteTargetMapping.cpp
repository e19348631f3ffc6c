/*
 * Works out where each copied object lands, by carrying its distance from the first copied measure
 * and staff over to the caret's measure and staff. MapPasteTarget starts from the caret's
 * coordinate, replaces staff and measure independently, then derives system, page and measure
 * staff from the two. The index and distance helpers hold no state and report a place outside the
 * document as null or -1. Only the context's staffPastLast flag outlives a call.
 */
#include "edit/clipboard/PasteTargetMapping.h"

#include "edit/clipboard/PasteContext.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/notes/Chords.h"
#include "model/notes/GenericNote.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

#include <algorithm>

namespace {

// The source measure staff's steps below the first copied staff, counted
// through the measure's staves as the document orders them.
int StaffDistance(const PasteSource& source, const MeasureStaffCrd& sourceCrd) {
    // Both places are counted among the document's staves: with the first copied staff at 1 and
    // the source staff at 3 the distance is 2. A staff that is not found, or one above the first,
    // counts as 0 and so maps to the caret's staff.
    Document* document = source.document;
    const int from = DocStaffIndex(document, sourceCrd.docStaff);
    const int first = DocStaffIndex(document, source.firstDocStaff);
    if (from < 0 || first < 0) return 0;
    return std::max(0, from - first);
}

} // namespace

// If a multi-measure rest numbered 5 stands for four measures, the next measure is number 9 and
// lies 4 away, though it is only one place further on.
int MeasureNumberDistance(Measure* measure, Measure* from) {
    if (!measure || !from) return 0;
    return int(measure->GetNumber()) - int(from->GetNumber());
}

// A positive distance needs a real measure, from which the document is found; MapTargetMeasure,
// AdvanceToNextMeasure and the tie walk test for null beforehand.
Measure* MeasureAfter(Measure* measure, int distance) {
    if (distance <= 0) return measure;
    Document* document = DocumentOfMeasure(measure);
    const std::vector<Measure*> measures = DocumentMeasures(document);
    auto found = std::find(measures.begin(), measures.end(), measure);
    if (found == measures.end()) return nullptr;
    // With 10 measures, index 7 and distance 2 give 9, the last measure; distance 3 gives 10 and
    // so null.
    const size_t index = size_t(found - measures.begin()) + size_t(distance);
    return index < measures.size() ? measures[index] : nullptr;
}

int DocStaffIndex(Document* document, DocStaff* docStaff) {
    if (!document || !docStaff) return -1;
    int index = 0;
    for (DocStaff* staff : Children<DocumentDocStaffRel>(document)) {
        if (staff == docStaff) return index;
        ++index;
    }
    return -1;
}

DocStaff* DocStaffAfter(Document* document, DocStaff* docStaff, int steps) {
    const int index = DocStaffIndex(document, docStaff);
    // Only places before the first staff are caught here; a place past the last matches nothing in
    // the loop and ends in the final null.
    if (index < 0 || index + steps < 0) return nullptr;
    int at = 0;
    for (DocStaff* staff : Children<DocumentDocStaffRel>(document))
        if (at++ == index + steps) return staff;
    return nullptr;
}

void MapTargetDocStaff(const PasteSource& source, const MeasureStaffCrd& sourceCrd,
                       const MeasureStaffCrd& target, MeasureStaffCrd& result) {
    // For material from one staff the source staff plays no part, so it lands on the caret's staff
    // wherever it was copied from.
    if (!source.severalStaves) {
        result.SetDocStaff(target.docStaff);
        return;
    }
    result.SetDocStaff(DocStaffAfter(target.document, target.docStaff, StaffDistance(source, sourceCrd)));
}

void MapTargetMeasure(const PasteSource& source, const MeasureStaffCrd& sourceCrd,
                      const MeasureStaffCrd& target, MeasureStaffCrd& result) {
    // Measure numbers, not places: a multi-measure rest between the two counts
    // for every measure it stands for.
    const int distance = MeasureNumberDistance(sourceCrd.measure, source.firstMeasure);
    result.SetMeasure(target.measure ? MeasureAfter(target.measure, distance) : nullptr);
}

void CompleteMeasureStaffCrd(MeasureStaffCrd& crd) {
    // Only measure staff and staff are cleared. System and page are not touched here, so test the
    // measure before relying on them.
    if (!crd.measure || !crd.docStaff) {
        crd.SetMeasureStaff(nullptr);
        crd.SetStaff(nullptr);
        return;
    }
    System* system = SystemMeasureRel::GetSystem(crd.measure);
    crd.SetSystem(system);
    crd.SetPage(system ? PageSystemRel::GetPage(system) : nullptr);
    MeasureStaff* measureStaff = DocMeasureStaffRel::FindMeasureStaff(crd.measure, crd.docStaff);
    crd.SetMeasureStaff(measureStaff);
    crd.SetStaff(measureStaff ? measureStaff->GetStaff() : nullptr);
}

bool MapPasteTarget(PasteContext& context, const MeasureStaffCrd& sourceCrd, const MeasureStaffCrd& target,
                    MeasureStaffCrd& result) {
    // The copy carries over the document, which none of the steps below sets.
    result = target;
    MapTargetDocStaff(context.source, sourceCrd, target, result);
    MapTargetMeasure(context.source, sourceCrd, target, result);
    // The staves ran out below the caret's: the object would be lost.
    if (!result.docStaff) context.staffPastLast = true;
    if (!result.docStaff || !result.measure) return false;
    CompleteMeasureStaffCrd(result);
    return result.measureStaff != nullptr;
}

// The document staff stays as it is. Once the measure is null, further calls leave it null, so a
// loop can use it as its end test.
void AdvanceToNextMeasure(MeasureStaffCrd& crd) {
    crd.SetMeasure(crd.measure ? MeasureAfter(crd.measure, 1) : nullptr);
    CompleteMeasureStaffCrd(crd);
}

// Goes by chord and voice, so a note whose chord is not yet in a voice has no staff and gives
// null.
DocStaff* DocStaffOfNote(GenericNote* note) {
    Chords* chord = note ? ChordNoteRel::GetChord(note) : nullptr;
    Voice* voice = chord ? VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord)) : nullptr;
    MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    return measureStaff ? DocMeasureStaffRel::GetDocStaff(measureStaff) : nullptr;
}
