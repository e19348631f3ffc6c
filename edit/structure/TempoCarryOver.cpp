#include "edit/structure/TempoCarryOver.h"

#include "display/WindowSheet.h"
#include "edit/structure/TempoAndMeterInForce.h"
#include "model/notes/Time.h"
#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"

Time* FindMeasureTime(Measure* measure) {
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
        if (auto* mark = dynamic_cast<Time*>(symbol)) return mark;
    return nullptr;
}

void RestoreTempoInForce(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure,
                         Time* copy) {
    if (!copy) return;
    Time* inForce = FindTimeInForce(document, measure);
    const bool kept = inForce && TempoMarksMatch(inForce, copy);
    if (FindMeasureTime(measure) || kept) {
        delete copy;
        return;
    }
    // It was in force from the measure's first beat, wherever it stood before.
    copy->SetBeat(1);
    System* system = SystemMeasureRel::GetSystem(measure);
    Page* page = PageSystemRel::GetPage(system);
    MeasureMeasureSymbolRel::Insert(port, MeasureCrd(document, page, system, measure), copy);
    AttachTimeToMeasure(measure, copy);
    if (sheet) sheet->Insert(page, copy, true);
}
