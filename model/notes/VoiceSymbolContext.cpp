/*
 * Collects what is needed to place a rest or an attribute on its page: Fill climbs from the symbol
 * to the page link by link, then copies the geometry of the measure and staff. Two static contexts
 * hold the results, one for symbols and one for attributes, so filling one leaves the other as it
 * was. A Set function must succeed before the coordinate methods give useful values, and the next
 * fill of the same context replaces them. On a false result the context is empty, with no partly
 * filled state left behind.
 */
#include "model/notes/VoiceSymbolContext.h"

#include "model/notes/Chords.h"
#include "model/notes/DrawPatch.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/notes/VoiceSymbol.h"
#include "model/notes/VoiceSymbolAttribute.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"

namespace {
constexpr int32_t kVoiceSymbolContextHeaderScale = 100;
constexpr int32_t kVoiceSymbolContextSmallestLineSpace = 2;
} // namespace

VoiceSymbolContext& VoiceSymbolContext::Current() {
    static VoiceSymbolContext context;
    return context;
}

VoiceSymbolContext& VoiceSymbolContext::Attribute() {
    static VoiceSymbolContext context;
    return context;
}

int32_t VoiceSymbolContext::PageX(int32_t storedX) const {
    return DrawPatch::MeasurePageX(measureLeft, measureWidth, headerWidth, storedX);
}

int32_t VoiceSymbolContext::OriginH() const {
    return DrawContextGeometry::OriginH(system, page);
}

int32_t VoiceSymbolContext::OriginV() const {
    return DrawContextGeometry::OriginV(system);
}

// The width test is strict: a measure 500 wide with a header of 500 is refused, since no width is
// left for symbols. A line space of 2 passes and 1 does not. A reset context holds zeros and so is
// not drawable.
bool VoiceSymbolContext::IsDrawable() const {
    return lineSpace >= kVoiceSymbolContextSmallestLineSpace && measureWidth > headerWidth;
}

bool VoiceSymbolContext::Fill(GraphicPort* port, VoiceSymbol* symbol) {
    // Clears the stem too, which Fill never sets; otherwise the stem of an earlier chord would
    // remain in the context of a rest.
    Reset();
    // Every step tests the one before it, so a null symbol or a missing link carries through to
    // newPage and one test covers the whole path. The locals keep a broken path out of the
    // context.
    Voice* newVoice = symbol ? VoiceVoiceSymbolRel::par(symbol) : nullptr;
    MeasureStaff* measureStaff = newVoice ? MeasureStaffVoiceRel::GetMeasureStaff(newVoice) : nullptr;
    Measure* newMeasure = measureStaff ? MeasureMeasureStaffRel::GetMeasure(measureStaff) : nullptr;
    System* newSystem = newMeasure ? SystemMeasureRel::GetSystem(newMeasure) : nullptr;
    Page* newPage = newSystem ? PageSystemRel::GetPage(newSystem) : nullptr;
    if (!newPage || !measureStaff->GetStaff()) return false;
    voice = newVoice;
    measure = newMeasure;
    system = newSystem;
    page = newPage;
    staff = measureStaff->GetStaff();
    measureLeft = DrawContextGeometry::MeasureLeft(measure);
    // With a left edge at 1000 and a right edge at 3500 the width is 2500, header included.
    measureWidth = DrawContextGeometry::MeasureRight(measure) - measureLeft;
    headerWidth = MeasureHeaderWidths::Header(port, measure, kVoiceSymbolContextHeaderScale);
    staffTop = staff->GetTop();
    staffBottom = staff->GetBottom();
    lineSpace = staff->GetLineSpace();
    if (IsDrawable()) return true;
    // The links and measures are already stored here, so they must be cleared again before
    // reporting failure.
    Reset();
    return false;
}

bool SetVoiceSymbolContext(VoiceSymbol* symbol, GraphicPort* port) {
    return VoiceSymbolContext::Current().Fill(port, symbol);
}

bool SetVoiceSymbolAttributeContext(VoiceSymbolAttribute* attribute, GraphicPort* port) {
    VoiceSymbolContext& context = VoiceSymbolContext::Attribute();
    VoiceSymbol* symbol = VoiceSymbolAttributeRel::GetVoiceSymbol(attribute);
    if (!context.Fill(port, symbol)) return false;
    auto* chord = dynamic_cast<Chords*>(symbol);
    // Symbols other than chords succeed with a null stem, so code reading the context must allow
    // for that.
    if (!chord) return true;
    Note* first = nullptr;
    // Takes only the head of the chord's note list. If that entry is not a Note the cast gives
    // null, later entries are not tried, and the function fails.
    for (GenericNote* note : Children<ChordNoteRel>(chord)) {
        first = dynamic_cast<Note*>(note);
        break;
    }
    context.stem = first ? StemNoteRel::GetStem(first) : nullptr;
    if (context.stem) return true;
    // Fill has succeeded by now, so without this reset a false result would leave a filled
    // context.
    context.Reset();
    return false;
}

void DrawVoiceSymbolWithContext(VoiceSymbol* symbol, GraphicPort* port, bool printing) {
    auto* rest = dynamic_cast<Pause*>(symbol);
    // The cast is tested first, so a symbol that is not a rest leaves the current context
    // unchanged.
    if (rest && SetVoiceSymbolContext(symbol, port)) rest->DrawInContext(port, printing);
}
