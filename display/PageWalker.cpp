#include "display/PageWalker.h"

#include "model/marks/MarkEndings.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Coda.h"
#include "model/notes/GenericNote.h"
#include "model/notes/NoteAttribute.h"
#include "model/notes/Pause.h"
#include "model/notes/StaffMeasureSymbol.h"
#include "model/notes/Stem.h"
#include "model/notes/VoiceSymbolAttribute.h"
#include "model/structure/ChildIterators.h"
#include "model/structure/Measure.h"
#include "model/structure/MeasureStaff.h"
#include "model/structure/RelationCursors.h"
#include "model/structure/Staff.h"
#include "model/structure/SystemStaffIterator.h"
#include "model/structure/Voice.h"

namespace {
Stem* FirstStem(ChordSymbol* chordSymbol) {
    ChordSymbolStemIterator stems(chordSymbol);
    return stems.Next();
}
} // namespace

void PageWalker::Staves(System* system) {
    SystemStaffIterator staves(system);
    while (Staff* staff = staves.Next())
        Hand(staff);
}

void PageWalker::Measures(System* system) {
    SystemMeasureIterator measures(system);
    while (Measure* measure = measures.Next()) {
        Hand(measure);
        MeasureSymbols(measure);
        MeasureStaves(measure);
    }
}

void PageWalker::MeasureSymbols(Measure* measure) {
    MeasureSymbolIterator symbols(measure);
    while (MeasureSymbol* symbol = symbols.Next()) {
        if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol)) {
            ChordNoteAttributes(chordSymbol);
            ChordBeamMarkers(chordSymbol);
            Hand(chordSymbol);
        }
        if (auto* endings = dynamic_cast<MarkEndings*>(symbol)) Hand(endings);
        if (auto* coda = dynamic_cast<Coda*>(symbol)) Hand(coda);
        if (_isTempoMark && _isTempoMark(symbol)) Hand(dynamic_cast<DrawPatch*>(symbol));
    }
}

void PageWalker::ChordNoteAttributes(ChordSymbol* chordSymbol) {
    ChordSymbolStemIterator stems(chordSymbol);
    while (Stem* stem = stems.Next()) {
        StemNoteIterator notes(stem);
        while (GenericNote* note = notes.Next()) {
            GenericNoteAttributeIterator attributes(note);
            while (NoteAttribute* attribute = attributes.Next())
                Hand(attribute);
        }
    }
}

void PageWalker::ChordBeamMarkers(ChordSymbol* chordSymbol) {
    Stem* stem = FirstStem(chordSymbol);
    if (!stem) return;
    BeamSymbolAttributeIterator attributes(stem);
    while (BeamSymbolAttribute* attribute = attributes.Next())
        if (auto* marker = dynamic_cast<BeamMarker*>(attribute)) Hand(marker);
}

void PageWalker::MeasureStaves(Measure* measure) {
    MeasureMeasureStaffIterator measureStaves(measure);
    while (MeasureStaff* measureStaff = measureStaves.Next()) {
        StaffMeasureSymbols(measureStaff);
        Voices(measureStaff);
    }
}

void PageWalker::StaffMeasureSymbols(MeasureStaff* measureStaff) {
    MeasureStaffMeasStaffSymIterator symbols(measureStaff);
    while (StaffMeasureSymbol* symbol = symbols.Next())
        Hand(symbol);
}

void PageWalker::Voices(MeasureStaff* measureStaff) {
    MeasureStaffvoiceIterator voices;
    voices.SetParent(measureStaff);
    while (Voice* voice = voices.Next())
        VoiceSymbols(voice);
}

void PageWalker::VoiceSymbols(Voice* voice) {
    VoiceSymbolIterator symbols(voice);
    while (VoiceSymbol* symbol = symbols.Next()) {
        VoiceSymbolAttributes(symbol);
        if (auto* rest = dynamic_cast<Pause*>(symbol)) {
            Hand(rest);
            RestBeamMarkers(rest);
        }
    }
}

void PageWalker::VoiceSymbolAttributes(VoiceSymbol* symbol) {
    VoiceSymAttributeIterator attributes(symbol);
    while (VoiceSymbolAttribute* attribute = attributes.Next())
        Hand(attribute);
}

void PageWalker::RestBeamMarkers(Pause* rest) {
    BeamSymbolAttributeIterator attributes(rest);
    while (BeamSymbolAttribute* attribute = attributes.Next())
        if (auto* marker = dynamic_cast<BeamMarker*>(attribute)) Hand(marker);
}
