#include "model/structure/relations/ParentAccessors.h"

#include "model/notes/Pause.h"
#include "model/structure/iterators/DescendantIterators.h"
#include "model/structure/iterators/MeasureChordIterator.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"

PageCrd& PagePar(MeasureCrd& crd) {
    if (crd.page) return crd;
    // The walk writes each page, system and measure it reaches into crd; it
    // ends on the measure, or with page, system and measure null past the last.
    Measure* const measure = crd.measure;
    DocumentMeasureIterator walk;
    walk.Start(crd);
    do
        walk.Next();
    while (crd.measure && crd.measure != measure);
    return crd;
}

MeasureCrd& MeasurePar(GenericNoteCrd& crd) {
    if (crd.measureStaff) crd.SetMeasure(DocMeasureStaffRel::GetMeasure(crd.measureStaff));
    return crd;
}

MeasureCrd& MeasurePar(VoiceSymbolCrd& crd) {
    if (crd.measure || !crd.page) return crd;
    // Each system of the page in turn, its voice symbols walked measure by
    // measure, measure staff by measure staff, voice by voice; the walk writes
    // measure, measure staff, voice and voice symbol into crd.
    VoiceSymbol* const symbol = crd.voiceSymbol;
    for (System* system : PageSystemIterator(crd.page)) {
        crd.SetSystem(system);
        SystemVoiceSymbolIterator walk;
        walk.Start(crd);
        for (VoiceSymbol* reached : walk)
            if (reached == symbol) return crd;
    }
    crd.SetSystem(nullptr);
    crd.SetMeasure(nullptr);
    crd.SetMeasureStaff(nullptr);
    crd.SetVoice(nullptr);
    crd.SetVoiceSymbol(symbol);
    return crd;
}

DocStaffCrd& DocStaffPar(GenericNoteCrd& crd) {
    if (crd.measureStaff) crd.SetDocStaff(DocMeasureStaffRel::GetDocStaff(crd.measureStaff));
    return crd;
}

MeasureStaffCrd& MeasureStaffPar(GenericNoteCrd& crd) {
    if (!crd.measureStaff && crd.note) {
        Chords* chord = crd.SetChords(ChordNoteRel::GetChord(crd.note));
        Voice* voice = crd.SetVoice(VoiceVoiceSymbolRel::par(chord));
        crd.SetMeasureStaff(MeasureStaffVoiceRel::GetMeasureStaff(voice));
    }
    return crd;
}

ChordCrd& ChordPar(GenericNoteCrd& crd) {
    if (!crd.chord) crd.SetChords(ChordNoteRel::GetChord(crd.note));
    return crd;
}

VoiceCrd& VoicePar(ChordCrd& crd) {
    if (crd.chord && !crd.voice) {
        Check(crd.measure != nullptr, "(Measure*)MeasurePar(nc)", "ParentAccessors", 73);
        crd.SetVoice(VoiceVoiceSymbolRel::par(crd.chord));
    }
    return crd;
}

VoiceCrd& VoicePar(PauseCrd& crd) {
    if (crd.pause && !crd.voice) {
        Check(crd.measure != nullptr, "(Measure*)MeasurePar(pa)", "ParentAccessors", 81);
        crd.SetVoice(VoiceVoiceSymbolRel::par(crd.pause));
    }
    return crd;
}

ChordSymbolCrd& ChordSymbolPar(ChordCrd& crd) {
    if (crd.chordSymbol) return crd;
    Check(crd.measure != nullptr, "nc.measure", "ParentAccessors", 89);
    Chords* const chord = crd.chord;
    if (!chord) return crd;
    // The walk writes each chord symbol and chord it reaches into crd; when the
    // measure does not hold the chord, crd keeps its chord without chord symbol.
    MeasureChordIterator walk;
    walk.Start(crd);
    for (Chords* reached : walk)
        if (reached == chord) return crd;
    crd.SetChords(chord);
    return crd;
}
