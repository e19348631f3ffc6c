/*
 * Places one note's sound in its measure: the durations before its chord in the voice are summed
 * in whole notes, the chord's own duration gives the end, and both moments go to SoundEventUpkeep
 * with the sounding pitch.
 */
#include "edit/notes/UntiedNoteEvents.h"

#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/VoiceDuration.h"
#include "model/notes/Chords.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/SoundEventUpkeep.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/DocStaff.h"

namespace {
constexpr int kFirstVoiceSlot = 1;
constexpr int kLastVoiceSlot = 8;
} // namespace

void AttachUntiedNoteEvents(GraphicPort* port, Voice* voice, Chords* chord, Note* note) {
    Measure* measure = MeasureOfVoice(voice);
    MeasureStaff* measureStaff = MeasureStaffVoiceRel::GetMeasureStaff(voice);
    DocStaff* docStaff = measureStaff ? DocMeasureStaffRel::GetDocStaff(measureStaff) : nullptr;
    if (!measure || !docStaff) return;
    // Sums only what stands before the chord: in a voice of plain quarters the third chord gets
    // start 0.5 and end 0.75. A chord that is not in this voice would start at the voice's total.
    double start = 0.0;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
        if (symbol == AsVoiceSymbol(chord)) break;
        if (!dynamic_cast<GraceChord*>(symbol)) start += SymbolDuration(symbol);
    }
    const double end = start + SymbolDuration(AsVoiceSymbol(chord));
    // The row comes from the document staff, not from the voice passed in; a number outside 1 to 8
    // falls back to row 1, so 9 gives 1, not 8.
    int slot = docStaff->GetActiveVoice();
    if (slot < kFirstVoiceSlot || slot > kLastVoiceSlot) slot = kFirstVoiceSlot;
    const int16_t unit = measure->GetBeatUnit();
    SoundEventUpkeep::AttachNoteEvents(note, measure,
                                       SoundEventUpkeep::MomentAt(start * NoteValue::kWholeThousandths, unit),
                                       SoundEventUpkeep::MomentAt(end * NoteValue::kWholeThousandths, unit),
                                       SoundEventUpkeep::NoteSound{docStaff, docStaff->GetVoiceSlot(slot),
                                                                   SoundingPitch(port, note), false, false});
}
