#include "model/structure/relations/VoiceVoiceSymbolRel.h"

#include "model/structure/coordinates/VoiceCrd.h"
#include "model/structure/document/OrderedPlace.h"
#include "model/structure/document/SymbolKeys.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/AssertFailed.h"

void VoiceVoiceSymbolRel::Link(Voice* voice, VoiceSymbol* symbol) {
    AggregationRel::Link(voice, symbol);
}
void VoiceVoiceSymbolRel::LinkAfter(Voice* voice, VoiceSymbol* symbol, VoiceSymbol* after) {
    AggregationRel::InsertAfter(voice, symbol, after);
}
void VoiceVoiceSymbolRel::Unlink(VoiceSymbol* symbol) {
    AggregationRel::Unlink(symbol);
}
Voice* VoiceVoiceSymbolRel::par(VoiceSymbol* symbol) {
    return Parent(symbol);
}

void VoiceVoiceSymbolRel::Reorder(GraphicPort* port, Staff* staff, Voice* voice, VoiceSymbol* symbol,
                                  Measure* measure, Document* document) {
    Check(par(symbol) != nullptr && voice != nullptr, "par(vs) && v", "VoiceVoiceSymbolRel", __LINE__);
    System* system = SystemMeasureRel::GetSystem(measure);
    // A voice coordinate names its measure staff; the voice's own one completes the path.
    MeasureStaff* measureStaff = MeasureStaffVoiceRel::GetMeasureStaff(voice);
    VoiceCrd coordinate(document, PageSystemRel::FindPage(document, system), system, measure,
                        measureStaff ? DocMeasureStaffRel::GetDocStaff(measureStaff) : nullptr, staff,
                        measureStaff, voice);
    auto keyOf = [&](VoiceSymbol* other) { return SymbolKeys::VoiceSymbolX(other, port, coordinate); };
    // The symbol itself is left out of the walk: compared with itself it is never greater, and remembered as
    // the symbol to insert after it would be inserted after itself.
    auto place = FindOrderedPlace<VoiceVoiceSymbolRel>(voice, keyOf(symbol), keyOf, symbol);
    if (place.append) return;
    AggregationRel::Unlink(symbol);
    AggregationRel::InsertAfter(voice, symbol, place.after);
}
