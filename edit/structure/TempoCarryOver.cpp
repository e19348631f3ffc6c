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
    // The tempo in force where the measure starts: a mark later in the
    // measure sets the tempo only from its own beat on.
    Time* inForce = FindTimeInForceAtStart(document, measure);
    const bool ownFirstBeat = inForce && MeasureMeasureSymbolRel::GetMeasure(inForce) == measure;
    if (ownFirstBeat || (inForce && TempoMarksMatch(inForce, copy))) {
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
