#include "display/PageRefiling.h"

#include "display/PageDrawContext.h"
#include "display/PageWalker.h"
#include "display/WindowSheet.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/ChildIterators.h"
#include "model/structure/iterators/RelationCursors.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "platform/AssertFailed.h"

namespace {

void RefileInPageRefiling(DrawPatch* object) {
    PageDrawContext& context = PageDrawContext::Current();
    // Without a window's sheet (a score built off screen) there is nothing to re-file.
    if (!context.sheet) return;
    context.sheet->Remove(object, false, true);
    context.sheet->Insert(context.page, object, false);
}

PageWalker Refiler() {
    return PageWalker(RefileInPageRefiling);
}

BeamMarker* FirstBeamMarker(ChordSymbol* chordSymbol) {
    ChordSymbolStemIterator stems(chordSymbol);
    Stem* stem = stems.Next();
    if (!stem) return nullptr;
    for (BeamSymbolAttribute* attribute : BeamSymbolAttributeIterator(stem))
        if (auto* marker = dynamic_cast<BeamMarker*>(attribute)) return marker;
    return nullptr;
}

} // namespace

void RedrawStaffMeasureSymbols(MeasureStaff* measureStaff) {
    Refiler().StaffMeasureSymbols(measureStaff);
}

void RedrawVoiceSymbolAttributes(VoiceSymbol* symbol) {
    Refiler().VoiceSymbolAttributes(symbol);
}

void RedrawRestBeamMarkers(Pause* rest) {
    Refiler().RestBeamMarkers(rest);
}

void RedrawVoiceSymbols(Voice* voice) {
    Refiler().VoiceSymbols(voice);
}

void RedrawMeasureStaffVoices(MeasureStaff* measureStaff) {
    Refiler().Voices(measureStaff);
}

void RedrawChordNoteAttributes(ChordSymbol* chordSymbol) {
    Refiler().ChordNoteAttributes(chordSymbol);
}

void RedrawChordBeamMarkers(ChordSymbol* chordSymbol) {
    Refiler().ChordBeamMarkers(chordSymbol);
}

void RedrawBeamOfChord(ChordSymbol* chordSymbol) {
    BeamMarker* first = FirstBeamMarker(chordSymbol);
    if (!first) return;
    Beam* beam = BeamBeamMarkerRel::GetBeam(first);
    Check(beam != nullptr, "beam", "RedrawBeamOfChord", __LINE__);
    for (BeamMarker* marker : BeamBeamMarkerIterator(beam))
        RefileInPageRefiling(marker);
}

void RedrawMeasureStaff(MeasureStaff* measureStaff) {
    RedrawStaffMeasureSymbols(measureStaff);
    RedrawMeasureStaffVoices(measureStaff);
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff)) {
        for (VoiceSymbol* symbol : VoiceSymbolIterator(voice)) {
            auto* chord = dynamic_cast<Chords*>(symbol); // grace chords are chords
            ChordSymbol* chordSymbol = chord ? ChordSymbolChordRel::GetChordSymbol(chord) : nullptr;
            if (!chordSymbol) continue;
            RedrawChordNoteAttributes(chordSymbol);
            RedrawChordBeamMarkers(chordSymbol);
            RefileInPageRefiling(chordSymbol);
        }
    }
}
