/*
 * Visits the drawable objects of a system from the top down and passes each to Hand, without
 * drawing or filing anything itself. Page drawing and re-filing each build a walker with their own
 * handler, so both follow the same order. The larger walks call the smaller ones, and re-filing
 * enters at the smaller ones directly to cover just the part that changed.
 */
#include "display/PageWalker.h"

#include "model/marks/MarkEndings.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Coda.h"
#include "model/notes/Flag.h"
#include "model/notes/GenericNote.h"
#include "model/notes/NoteAttribute.h"
#include "model/notes/Pause.h"
#include "model/notes/StaffMeasureSymbol.h"
#include "model/notes/Stem.h"
#include "model/notes/Time.h"
#include "model/notes/VoiceSymbolAttribute.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/ChildIterators.h"
#include "model/structure/iterators/RelationCursors.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/staves/Staff.h"
#include "platform/KindCast.h"

namespace {
// Null when the chord symbol has no stem.
Stem* FirstStemInPageWalker(ChordSymbol* chordSymbol) {
    ChordSymbolStemIterator stems(chordSymbol);
    return stems.Next();
}
} // namespace

void PageWalker::Staves(System* system) {
    for (Staff* staff : SystemStaffIterator(system))
        Hand(staff);
}

// Each measure is finished before the next begins: the measure itself, then the symbols that
// belong to it as a whole, then the contents of its staves.
void PageWalker::Measures(System* system) {
    for (Measure* measure : SystemMeasureIterator(system)) {
        Hand(measure);
        MeasureSymbols(measure);
        MeasureStaves(measure);
    }
}

void PageWalker::MeasureSymbols(Measure* measure) {
    for (MeasureSymbol* symbol : MeasureSymbolIterator(measure)) {
        // Most of a measure's symbols are chord symbols, which are none of
        // the other kinds: their type alone tells.
        if (auto* chordSymbol = KindCast<ChordSymbol>(symbol)) {
            // The chord symbol is handed over last, after the attributes of its notes and its beam
            // markers. A handler that draws paints them in that order.
            ChordNoteAttributes(chordSymbol);
            ChordBeamMarkers(chordSymbol);
            Hand(chordSymbol);
            continue;
        }
        // A symbol of none of these kinds is passed over.
        if (auto* endings = dynamic_cast<MarkEndings*>(symbol)) Hand(endings);
        if (auto* coda = dynamic_cast<Coda*>(symbol)) Hand(coda);
        if (auto* mark = dynamic_cast<Time*>(symbol)) Hand(mark);
    }
}

// The notes are reached through the stems and are not handed over themselves, only their
// attributes.
void PageWalker::ChordNoteAttributes(ChordSymbol* chordSymbol) {
    for (Stem* stem : ChordSymbolStemIterator(chordSymbol)) {
        for (GenericNote* note : StemNoteIterator(stem)) {
            for (NoteAttribute* attribute : GenericNoteAttributeIterator(note))
                Hand(attribute);
        }
    }
}

// Only the first stem is searched. RedrawChangedChord needs the beams over every stem and
// therefore goes through the stems on its own.
void PageWalker::ChordBeamMarkers(ChordSymbol* chordSymbol) {
    Stem* stem = FirstStemInPageWalker(chordSymbol);
    if (!stem) return;
    for (BeamSymbolAttribute* attribute : BeamSymbolAttributeIterator(stem))
        if (auto* marker = KindCastUnless<BeamMarker, Flag>(attribute)) Hand(marker);
}

void PageWalker::MeasureStaves(Measure* measure) {
    for (MeasureStaff* measureStaff : MeasureMeasureStaffIterator(measure)) {
        StaffMeasureSymbols(measureStaff);
        Voices(measureStaff);
    }
}

void PageWalker::StaffMeasureSymbols(MeasureStaff* measureStaff) {
    for (StaffMeasureSymbol* symbol : MeasureStaffMeasStaffSymIterator(measureStaff))
        Hand(symbol);
}

void PageWalker::Voices(MeasureStaff* measureStaff) {
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        VoiceSymbols(voice);
}

// For a chord only the attributes are handed over here; its chord symbol comes from
// MeasureSymbols. A caller that starts at a voice must file the chord symbols itself, as
// RedrawMeasureStaff does.
void PageWalker::VoiceSymbols(Voice* voice) {
    for (VoiceSymbol* symbol : VoiceSymbolIterator(voice)) {
        VoiceSymbolAttributes(symbol);
        if (auto* rest = KindCastUnless<Pause, Chords>(symbol)) {
            Hand(rest);
            RestBeamMarkers(rest);
        }
    }
}

void PageWalker::VoiceSymbolAttributes(VoiceSymbol* symbol) {
    for (VoiceSymbolAttribute* attribute : VoiceSymAttributeIterator(symbol))
        Hand(attribute);
}

// A rest holds its beam markers directly, with no stem between; its other beam attributes are
// skipped.
void PageWalker::RestBeamMarkers(Pause* rest) {
    for (BeamSymbolAttribute* attribute : BeamSymbolAttributeIterator(rest))
        if (auto* marker = dynamic_cast<BeamMarker*>(attribute)) Hand(marker);
}
