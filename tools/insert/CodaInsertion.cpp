#include "tools/insert/CodaInsertion.h"

#include "display/WindowSheet.h"
#include "edit/notes/MarkRoom.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/notes/Coda.h"
#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/AssertFailed.h"

namespace CodaInsertion {
namespace {
constexpr const char* kCodaInsertionModule = "CodaInsertion";
} // namespace

Coda* InsertCoda(GraphicPort* port, WindowSheet* sheet, Document* document, Page*, int16_t type,
                 int16_t measureNumber) {
    Measure* measure = FindMeasureByNumber(document, measureNumber);
    Check(measure != nullptr, "(Measure*)meas", kCodaInsertionModule, __LINE__);
    System* system = SystemMeasureRel::GetSystem(measure);
    Check(system != nullptr, "(System*)sys", kCodaInsertionModule, __LINE__);
    return PlaceCodaText(port, sheet, MeasureCrd(document, PageSystemRel::GetPage(system), system, measure),
                         type);
}

Coda* PlaceCodaText(GraphicPort* port, WindowSheet* sheet, const MeasureCrd& coordinate, int16_t type) {
    const char* text = Coda::TextOfType(type);
    Check(text != nullptr, "0", kCodaInsertionModule, __LINE__);
    auto* coda = new Coda(0, kCodaY, text);
    // The text is measured in its measure's context, then the coda takes its
    // ordered place by the x found. Without usable width or a coda font it
    // keeps x 0, the start of the music.
    MeasureMeasureSymbolRel::Link(coordinate.GetMeasure(), coda);
    coda->AlignRight(port);
    MeasureMeasureSymbolRel::Unlink(coda);
    MeasureMeasureSymbolRel::Insert(port, coordinate, coda);
    // Over the notes and marks of its measure where they reach above the staff.
    MarkRoom::ClearOfTheInk(port, coda);
    if (sheet && coordinate.GetPage() == sheet->GetPage()) sheet->Insert(coordinate.GetPage(), coda, true);
    return coda;
}

} // namespace CodaInsertion
