/*
 * Fills one shared context with what is needed to place a note attribute: its note, stem and
 * staff, the measure, system and page around them, and an anchor point. The lookup climbs from the
 * attribute to its note, then through chord, voice and measure staff. There is a single static
 * instance, so each call overwrites the values of the one before.
 */
#include "model/notes/NoteAttributeContext.h"

#include "model/marks/FontSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/NoteAttribute.h"
#include "model/notes/Stem.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"

using namespace DrawContextGeometry;

namespace {
constexpr int32_t kNoteAttributeContextHeaderScale = 100;
}

NoteAttributeContext& NoteAttributeContext::Current() {
    static NoteAttributeContext context;
    return context;
}

bool SetNoteAttributeContext(NoteAttribute* attribute, GraphicPort* port) {
    NoteAttributeContext& context = NoteAttributeContext::Current();
    context.Reset();
    // A generic note that is not a Note becomes null here, and the null passes down the chain to
    // the test below.
    auto* note = dynamic_cast<Note*>(GenericNoteAttributeRel::GetGenericNote(attribute));
    Chords* chord = note ? ChordNoteRel::GetChord(note) : nullptr;
    Voice* voice = chord ? VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord)) : nullptr;
    MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    Stem* stem = note ? StemNoteRel::GetStem(note) : nullptr;
    // On false the context holds only what Reset left.
    if (!measureStaff || !measureStaff->GetStaff() || !stem) return false;

    context.note = note;
    context.voice = voice;
    context.measure = MeasureMeasureStaffRel::GetMeasure(measureStaff);
    context.system = SystemMeasureRel::GetSystem(context.measure);
    context.page = PageSystemRel::GetPage(context.system);
    context.staff = measureStaff->GetStaff();
    context.stem = stem;
    context.measureLeft = MeasureLeft(context.measure);
    // The header is still included here; headerWidth is kept apart.
    context.measureWidth = MeasureRight(context.measure) - context.measureLeft;
    context.headerWidth =
        MeasureHeaderWidths::Header(port, context.measure, kNoteAttributeContextHeaderScale);
    context.staffTop = context.staff->GetTop();
    context.staffBottom = context.staff->GetBottom();
    context.lineSpace = context.staff->GetLineSpace();
    // The anchor's y ignores the head's shape, unlike GetHeadPosition's, so only h is taken from
    // there. Step 1 lies on staffBottom: step 5 with line space 100 gives 4 * 100 / 2, 200 above
    // it.
    context.step = note->GetStep();
    // The x of the head on its stem: at the stem line, moved right by half
    // the head for a head shifted right.
    context.anchor = Point{note->GetHeadPosition(port, stem, context.staff, context.measureLeft, false).h,
                           context.staffBottom - (context.step - 1) * context.lineSpace / 2};
    return true;
}
