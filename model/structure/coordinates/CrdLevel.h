#pragma once

#include "model/structure/coordinates/NoteAttributeCrd.h"
#include "model/structure/coordinates/StaffMeasureSymbolCrd.h"
#include "model/structure/coordinates/VoiceSymbolAttributeCrd.h"

// How the walks read and write one level of a coordinate: CrdLevel<T> names
// the coordinate class that adds the level of T objects (Crd), reads the level
// through that class's conversion and writes it through its setter, so that
// writing a chord symbol also writes it as the measure symbol, and a chord as
// the voice symbol. Any coordinate built on Crd can be passed.
template <class T> struct CrdLevel;

#define ZUNA_CRD_LEVEL(Type, CrdClass, Setter)                                                               \
    template <> struct CrdLevel<Type> {                                                                      \
        using Crd = CrdClass;                                                                                \
        static Type* Get(const Crd& crd) { return crd; }                                                     \
        static void Set(Crd& crd, Type* value) { crd.Setter(value); }                                        \
    }

ZUNA_CRD_LEVEL(Document, DocCrd, SetDocument);
ZUNA_CRD_LEVEL(Page, PageCrd, SetPage);
ZUNA_CRD_LEVEL(System, SystemCrd, SetSystem);
ZUNA_CRD_LEVEL(Measure, MeasureCrd, SetMeasure);
ZUNA_CRD_LEVEL(MeasureSymbol, MeasureSymbolCrd, SetMeasureSymbol);
ZUNA_CRD_LEVEL(ChordSymbol, ChordSymbolCrd, SetChordSymbol);
ZUNA_CRD_LEVEL(Stem, StemCrd, SetStem);
ZUNA_CRD_LEVEL(DocStaff, DocStaffCrd, SetDocStaff);
ZUNA_CRD_LEVEL(MeasureStaff, MeasureStaffCrd, SetMeasureStaff);
ZUNA_CRD_LEVEL(StaffMeasureSymbol, StaffMeasureSymbolCrd, SetStaffMeasureSymbol);
ZUNA_CRD_LEVEL(Voice, VoiceCrd, SetVoice);
ZUNA_CRD_LEVEL(VoiceSymbol, VoiceSymbolCrd, SetVoiceSymbol);
ZUNA_CRD_LEVEL(VoiceSymbolAttribute, VoiceSymbolAttributeCrd, SetVoiceSymbolAttribute);
ZUNA_CRD_LEVEL(Chords, ChordCrd, SetChords);
ZUNA_CRD_LEVEL(GenericNote, GenericNoteCrd, SetGenericNote);
ZUNA_CRD_LEVEL(NoteAttribute, NoteAttributeCrd, SetNoteAttribute);

#undef ZUNA_CRD_LEVEL
