#include "edit/structure/MeasureNumbering.h"

#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/MeasureDrawingSettings.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/AssertFailed.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kMeasureNumberingModule = "Zuna-Measure";

// The numbers a measure takes: a multi-measure rest its count (at least 1,
// whatever a damaged file stores), any other measure 1.
int32_t NumbersTaken(Measure* measure) {
    auto* multi = dynamic_cast<MultiMeasure*>(measure);
    if (!multi) return 1;
    const int32_t count = multi->GetMeasureCount();
    return count < 1 ? 1 : count;
}

MeasurePreferences* RecordInMeasureNumbering(Document* document) {
    return DocumentPreferencesRel::Get<MeasurePreferences>(document);
}

void ApplyRecord(Document* document) {
    if (MeasurePreferences* record = RecordInMeasureNumbering(document)) record->Apply();
}

} // namespace

Document* DocumentOfMeasure(Measure* measure) {
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
    return page ? DocumentPageRel::GetDocument(page) : nullptr;
}

std::vector<Measure*> DocumentMeasures(Document* document) {
    std::vector<Measure*> measures;
    for (Page* page : LinkedChildrenOf<DocumentPageRel>(document))
        for (System* system : LinkedChildrenOf<PageSystemRel>(page))
            for (Measure* measure : LinkedChildrenOf<SystemMeasureRel>(system))
                measures.push_back(measure);
    return measures;
}

Measure* MeasureBefore(Document* document, Measure* measure) {
    const std::vector<Measure*> measures = DocumentMeasures(document);
    auto at = std::find(measures.begin(), measures.end(), measure);
    return at == measures.end() || at == measures.begin() ? nullptr : *(at - 1);
}

Measure* MeasureAfter(Document* document, Measure* measure) {
    const std::vector<Measure*> measures = DocumentMeasures(document);
    auto at = std::find(measures.begin(), measures.end(), measure);
    return at == measures.end() || at + 1 == measures.end() ? nullptr : *(at + 1);
}

void RenumberMeasures(Document* document) {
    MeasurePreferences* record = RecordInMeasureNumbering(document);
    const int32_t first = record ? record->GetFirstMeasureNumber() : gFirstMeasureNumber;
    int32_t sum = 0;
    for (Measure* measure : DocumentMeasures(document)) {
        measure->SetNumber(static_cast<int16_t>(first + sum));
        sum += NumbersTaken(measure);
    }
}

Measure* FindMeasureByNumber(Document* document, int16_t number) {
    for (Measure* measure : DocumentMeasures(document)) {
        const int32_t own = measure->GetNumber();
        if (own <= number && number < own + NumbersTaken(measure)) return measure;
    }
    AssertFailed("mis", kMeasureNumberingModule, __LINE__);
}

int32_t LastMeasureNumber(Document* document) {
    int32_t sum = gFirstMeasureNumber;
    for (Measure* measure : DocumentMeasures(document))
        sum += NumbersTaken(measure);
    return sum - 1;
}

int32_t MeasureBeatsAt(Document* document, int16_t number) {
    // By number, not by position, so that the numbers after a multi-measure
    // rest find their own measure.
    return FindMeasureByNumber(document, number)->GetBeats();
}

bool IsFirstMeasureOfDocument(Document* document, Measure* measure) {
    const std::vector<Measure*> measures = DocumentMeasures(document);
    return !measures.empty() && measures.front() == measure;
}

void SetBarNumberFont(GraphicPort* port, Document* document, const char* face, int16_t size, uint8_t style) {
    MeasurePreferences* record = RecordInMeasureNumbering(document);
    if (!record) return;
    ZunaFont* font = DocumentFontRel::AcquireFont(port, document, face, size, static_cast<int8_t>(style));
    // The record holds one reference: the font it already holds keeps its own.
    if (font == record->GetFont())
        DocumentFontRel::ReleaseFont(font);
    else
        record->SetFont(font);
    record->Apply();
}

void SetBarNumberPlacement(Document* document, uint8_t kind, int32_t offset, int32_t distance) {
    if (kind == 1) SetBarNumberOffsets(document, offset, distance);
}

void SetBarNumberOffsets(Document* document, int32_t offset, int32_t distance) {
    MeasurePreferences* record = RecordInMeasureNumbering(document);
    if (!record) return;
    record->SetNumberXOffset(offset);
    record->SetNumberDistance(distance);
    record->SetAlignment(1);
    record->Apply();
}

void SetBarNumbering(Document* document, uint8_t mode, int16_t firstNumber, uint8_t fromFirstMeasure,
                     int16_t numberFrom, int16_t frequency) {
    MeasurePreferences* record = RecordInMeasureNumbering(document);
    if (!record) return;
    if (mode == kNumberEveryN) {
        record->SetNumberingMode(mode);
        record->SetNumberingStep(frequency);
    } else if (mode == kNumberEverySystem || mode == kNumbersHidden) {
        record->SetNumberingMode(mode);
    }
    if (fromFirstMeasure) numberFrom = firstNumber;
    record->SetFirstNumbered(numberFrom);
    record->SetFirstMeasureNumber(firstNumber);
    RenumberMeasures(document);
    ApplyRecord(document);
}
